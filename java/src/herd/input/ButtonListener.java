package herd.input;

/**
 * Told by a {@link WiiRemote} when one of its buttons is pressed or released.
 */
@FunctionalInterface
public interface ButtonListener {
    /**
     * Called on the remote's listener thread for each button whose state changed from one
     * reading to the next, after the new state was published through {@link WiiRemote#state()}.
     * A slow listener holds up the other listeners, not the reading; what it throws goes to the
     * thread's uncaught-exception handler (see {@link RemoteListener}).
     *
     * @param button the button
     * @param pressed true when it went down, false when it came up
     * @param state the reading that shows the change
     */
    void buttonChanged(Button button, boolean pressed, RemoteState state);
}
