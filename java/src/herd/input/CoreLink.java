package herd.input;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/** A remote read through {@code herdinput}: one native call per report, one record each. */
final class CoreLink implements RemoteLink {
    private final RemoteCalls calls;
    private final long handle;
    private final ByteBuffer record =
            ByteBuffer.allocateDirect(NativeRemotes.RECORD_SIZE).order(ByteOrder.nativeOrder());
    /** Whether the handle is freed: a close from another thread (the JVM's exit, say) then does nothing. */
    private boolean released;

    CoreLink(RemoteCalls calls, long handle) {
        this.calls = calls;
        this.handle = handle;
    }

    @Override
    public RemoteState read(RemoteState last, long timeoutNanos) {
        int result = calls.read(handle, record, timeoutNanos);
        if (result == NativeRemotes.READ_STATE) {
            return RemoteRecords.decode(record);
        }
        if (result == NativeRemotes.READ_NOTHING) {
            return last;
        }
        return last.disconnected(System.nanoTime());
    }

    @Override
    public void setLeds(int leds) {
        calls.setLeds(handle, leds);
    }

    @Override
    public void setRumble(boolean on) {
        calls.setRumble(handle, on);
    }

    @Override
    public synchronized void close() {
        if (!released) {
            calls.close(handle);
        }
    }

    @Override
    public synchronized void release() {
        // The native close switches rumble off and sets buttons-only reporting; it may run twice.
        calls.close(handle);
        calls.release(handle);
        released = true;
    }
}
