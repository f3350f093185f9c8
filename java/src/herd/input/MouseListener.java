package herd.input;

/**
 * Told by a {@link MouseSession} of every event, as it is collected.
 */
@FunctionalInterface
public interface MouseListener {
    /**
     * Called on the session's thread for each event, in order. Keep it short: no input is
     * collected while a listener runs.
     *
     * @param event the event
     */
    void mouseEvent(MouseEvent event);
}
