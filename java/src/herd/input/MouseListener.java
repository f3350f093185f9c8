package herd.input;

/**
 * Told by a {@link MouseSession} of every event, as it is collected. The session calls its
 * listeners on a thread of its own, in order; a slow listener holds up the other listeners,
 * not the collection of input.
 *
 * <p>Only {@link #mouseEvent} must be written; the others have defaults. A listener that
 * wants whole packets writes {@link #mousePacket}; one that wants to know of mice coming
 * and going writes {@link #mouseAdded} and {@link #mouseRemoved}.
 */
@FunctionalInterface
public interface MouseListener {
    /**
     * Called for each event of the per-axis form, in order (by the default
     * {@link #mousePacket} and {@link #mouseRemoved}).
     *
     * @param event the event
     */
    void mouseEvent(MouseEvent event);

    /**
     * Called for each packet. By default hands {@link #mouseEvent} the packet's events one
     * by one ({@link MousePacket#toEvents()}).
     *
     * @param packet the packet; never one of an unplugged mouse ({@link #mouseRemoved})
     */
    default void mousePacket(MousePacket packet) {
        for (MouseEvent event : packet.toEvents()) {
            mouseEvent(event);
        }
    }

    /**
     * Called when a mouse appears after the session opened (the mice found at the start are
     * in {@link MouseSession#mice()}). Does nothing by default.
     *
     * @param mouse the new mouse, now also in {@link MouseSession#mice()}
     */
    default void mouseAdded(Mouse mouse) {
    }

    /**
     * Called when a mouse goes away. By default hands {@link #mouseEvent} an event of type
     * {@link MouseEventType#UNPLUGGED}.
     *
     * @param mouse the mouse, which stays in {@link MouseSession#mice()}
     * @param nanoTime when it went, on the clock of {@link System#nanoTime()}
     */
    default void mouseRemoved(Mouse mouse, long nanoTime) {
        mouseEvent(new MouseEvent(MouseEventType.UNPLUGGED, mouse, 0, 0, 0, 0, nanoTime));
    }

    /**
     * Called when the session stops receiving input because other code in the process took
     * the capture, and again when it receives input once more (see
     * {@link MouseSession#capturing()}). Does nothing by default.
     *
     * @param capturing true when the session receives input again, false when it lost it
     */
    default void captureChanged(boolean capturing) {
    }
}
