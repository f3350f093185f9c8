package herd.input;

/**
 * Told by a {@link WiiRemote} of what it reads, on the remote's listener thread (not its
 * reader): a slow listener holds up the listeners only, never the reading or
 * {@link WiiRemote#state()}. A listener's {@code RuntimeException} or {@code Error} goes to that
 * thread's uncaught-exception handler, and delivery goes on. Each method does nothing unless
 * overridden.
 */
public interface RemoteListener {
    /**
     * Called for each button whose state changed, in the order of {@link Button}, before
     * {@link #stateChanged} of the state that shows the change.
     *
     * @param button the button
     * @param pressed true when it went down, false when it came up
     * @param state the reading that shows the change
     */
    default void buttonChanged(Button button, boolean pressed, RemoteState state) {
    }

    /**
     * Called for each new reading. While the listeners lag behind, readings that differ from
     * the one before in motion only (no button, no connection) are merged: a listener then
     * hears the newest of them.
     *
     * @param state the reading
     */
    default void stateChanged(RemoteState state) {
    }

    /**
     * Called once when the remote has gone (switched off, out of range, unplugged), after the
     * last {@link #stateChanged}; not when it is closed.
     *
     * @param last the last reading, whose {@link RemoteState#connected()} is false
     */
    default void disconnected(RemoteState last) {
    }
}
