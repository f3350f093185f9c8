package herd.input;

/**
 * Where a {@link MouseSession} gets its input: the library {@code herdinput}, or the class
 * {@code Herdpoint} where that library is not built yet (Windows). Every method but
 * {@link #wake()} and {@link #mayHaveInput()} is called by one thread at a time: the
 * session's collecting thread when the source {@link #needsOwnThread needs one}, otherwise
 * whichever thread of the program collects.
 */
interface MouseSource {
    /**
     * Starts capture and reports the mice present now to the sink.
     *
     * @return false when there is nothing to collect from
     * @throws IllegalStateException when the capture is in use by other code
     */
    boolean start(MouseSink sink);

    /**
     * Hands everything waiting to the sink, waiting up to the time given for the first input,
     * or until {@link #wake()}.
     */
    void collect(MouseSink sink, long timeoutNanos);

    /** Ends a waiting {@link #collect}; any thread. */
    void wake();

    /** Ends capture. */
    void stop();

    /** Whether mice that appear after {@link #start} are reported. */
    boolean seesNewMice();

    /**
     * Whether every call must come from one thread (the session's own), as {@code Herdpoint}
     * wants; otherwise the program's threads collect themselves.
     */
    default boolean needsOwnThread() {
        return false;
    }

    /** False when nothing is waiting for sure, which a collection need not be made for; any thread. */
    default boolean mayHaveInput() {
        return true;
    }

    /** Whether the last {@link #collect} stopped short of what was waiting. */
    default boolean leftSome() {
        return false;
    }
}
