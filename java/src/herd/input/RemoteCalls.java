package herd.input;

import java.nio.ByteBuffer;

/**
 * The calls of {@link NativeRemotes}, so that the remotes' Java side runs over the library
 * {@code herdinput} or, in its own tests, over a stand-in. The meanings are those of
 * {@link NativeRemotes}.
 */
interface RemoteCalls {
    String[] list();

    long open(String path, String threadName);

    int latest(long handle, ByteBuffer record, long knownSequence, long timeoutNanos);

    int take(long handle, ByteBuffer batch, long afterSequence, long timeoutNanos);

    ByteBuffer words(long handle);

    void wake(long handle);

    boolean setLeds(long handle, int leds);

    boolean setRumble(long handle, boolean on);

    void close(long handle);

    void release(long handle);

    long watchStart();

    int watch(long watcher, long timeoutNanos);

    void watchWake(long watcher);

    void watchStop(long watcher);
}
