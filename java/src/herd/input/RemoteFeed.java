package herd.input;

import java.util.List;

/**
 * Where a {@link WiiRemote} gets its states from: herdinput's own reading thread and mailbox
 * ({@link CoreFeed}), or a Java thread over a fixed handset library ({@link HandsetFeed}).
 * Every method may be called from any thread.
 */
interface RemoteFeed {
    /** The newest state, never waiting; the same object until a newer one came. */
    RemoteState newest();

    /**
     * Waits up to the time given until the newest state is another than {@code seen}, or the
     * remote has gone, or the feed was closed.
     *
     * @return the newest state
     */
    RemoteState awaitOther(RemoteState seen, long timeoutNanos) throws InterruptedException;

    /**
     * Adds the states that came after {@code told} to {@code into}, oldest first, waiting up to
     * the time given for the first; the one taker is the listeners' thread. A taker that fell
     * too far behind gets the oldest ones kept.
     *
     * @return false once the remote has gone or the feed was closed: {@code into} then ends with
     *         the last state, whose {@link RemoteState#connected()} is false
     */
    boolean takeAfter(RemoteState told, List<RemoteState> into, long timeoutNanos) throws InterruptedException;

    /** Waits up to the time given until the remote has gone or the feed was closed. */
    boolean awaitGone(long timeoutNanos) throws InterruptedException;

    /** Ends the listeners' thread's wait in {@link #awaitGone} or {@link #takeAfter} soon. */
    void wakeTaker();

    /** Whether listeners want the states; a feed may keep none for them otherwise. */
    void listening(boolean wanted);

    /** LEDs 1-4 in bits 0-3; returns at once. */
    void setLeds(int leds);

    /** Returns at once. */
    void setRumble(boolean on);

    /** Stops reading: rumble off, buttons-only reporting; any thread, more than once. */
    void close();

    /**
     * Once closed or gone: frees what the remote held, waiting at most until the deadline (on
     * {@link System#nanoTime()}'s clock) for a reader of its own to end.
     */
    void release(long deadlineNanos);
}
