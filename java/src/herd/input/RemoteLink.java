package herd.input;

/**
 * One open remote as a Java reader thread reads it ({@link HandsetFeed}'s, over a fixed handset
 * library: {@link HandsetLink}); through {@code herdinput} herdinput's own thread reads
 * ({@link CoreFeed}). Every method but {@link #close()} is called on the reader thread only.
 */
interface RemoteLink {
    /**
     * Reads the next report.
     *
     * @param last the state published last
     * @param timeoutNanos how long to wait for a report at most
     * @return the state after the report; {@code last} itself when none came in time or it
     *         showed nothing new; a state whose {@link RemoteState#connected()} is false when
     *         the remote has gone or was closed (then no more reads follow)
     */
    RemoteState read(RemoteState last, long timeoutNanos);

    /** Lights the player LEDs, 1-4 in bits 0-3. */
    void setLeds(int leds);

    void setRumble(boolean on);

    /** Ends a waiting {@link #read} soon and lets no new one wait; any thread, more than once. */
    void close();

    /** Switches rumble off and lets the remote go, after the last {@link #read}. */
    void release();
}
