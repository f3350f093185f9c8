package herd.input;

import java.nio.ByteBuffer;

/** {@link RemoteCalls} through the library {@code herdinput}. */
final class NativeRemoteCalls implements RemoteCalls {
    @Override public String[] list() { return NativeRemotes.list(); }
    @Override public long open(String path, String threadName) { return NativeRemotes.open(path, threadName); }
    @Override public int latest(long handle, ByteBuffer record, long knownSequence, long timeoutNanos) {
        return NativeRemotes.latest(handle, record, knownSequence, timeoutNanos);
    }
    @Override public int take(long handle, ByteBuffer batch, long afterSequence, long timeoutNanos) {
        return NativeRemotes.take(handle, batch, afterSequence, timeoutNanos);
    }
    @Override public ByteBuffer words(long handle) { return NativeRemotes.words(handle); }
    @Override public void wake(long handle) { NativeRemotes.wake(handle); }
    @Override public boolean setLeds(long handle, int leds) { return NativeRemotes.setLeds(handle, leds); }
    @Override public boolean setRumble(long handle, boolean on) { return NativeRemotes.setRumble(handle, on); }
    @Override public void close(long handle) { NativeRemotes.close(handle); }
    @Override public void release(long handle) { NativeRemotes.release(handle); }
    @Override public long watchStart() { return NativeRemotes.watchStart(); }
    @Override public int watch(long watcher, long timeoutNanos) { return NativeRemotes.watch(watcher, timeoutNanos); }
    @Override public void watchWake(long watcher) { NativeRemotes.watchWake(watcher); }
    @Override public void watchStop(long watcher) { NativeRemotes.watchStop(watcher); }
}
