package herd.input;

/**
 * Told by a {@link RemoteWatcher} of Wii Remotes that arrive and leave, on the watcher's
 * thread. A listener's {@code RuntimeException} or {@code Error} goes to that thread's
 * uncaught-exception handler, and watching goes on.
 */
public interface RemotePresenceListener {
    /**
     * Called for each remote present when the watcher starts, then for each one that arrives.
     * It may be opened at once ({@link WiiRemote#open(FoundRemote)}).
     *
     * @param remote the remote
     */
    void remoteArrived(FoundRemote remote);

    /**
     * Called for each remote that is listed no more. A {@link WiiRemote} open on it sees it gone
     * on its own ({@link WiiRemote#connected()}). Does nothing unless overridden.
     *
     * @param remote the remote
     */
    default void remoteLeft(FoundRemote remote) {
    }
}
