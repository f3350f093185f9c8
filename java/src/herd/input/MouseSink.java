package herd.input;

/** What a {@link MouseSource} reports, in order, on the session's collecting thread. */
interface MouseSink {
    /** A mouse appeared (or was there at the start); ids are not reused in one capture. */
    void added(int id, FoundMouse found);

    void removed(int id, long nanoTime);

    /**
     * The session lost its input to another user of the capture (another raw-input
     * registration in the process, a {@code Herdpoint.Quit} of other code), or got it back.
     */
    void captureChanged(boolean held, long nanoTime);

    /**
     * One packet of a mouse.
     *
     * @param buttons bit n set: button n held after the packet
     * @param changed bit n set: button n changed in it
     * @param flags the {@code NativeMice.FLAG_*} bits
     */
    void packet(int id, long nanoTime, int dx, int dy, int wheel, int horizontalWheel, int buttons, int changed,
            int flags, int absoluteX, int absoluteY);
}
