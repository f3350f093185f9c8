package herd.input;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/**
 * Input from the library {@code herdinput}, whose own thread reads the mice into a native ring:
 * records taken in batches, one call each, waiting natively when asked to; a collection that
 * does not wait also reads the mice itself on Linux while input streams. Whether any may wait
 * is read from the ring's published count and the thread's streaming word without a call
 * (Java 8 has no acquiring read of a buffer: the words are read after a volatile read, which
 * keeps them from being hoisted out of a caller's loop, and they only decide whether to make
 * the call that takes the records under the native lock).
 */
final class NativeMiceSource implements MouseSource {
    /** Records taken per native call at most. */
    private static final int BATCH = 1024;

    private final ByteBuffer buffer =
            ByteBuffer.allocateDirect(BATCH * NativeMice.RECORD_SIZE).order(ByteOrder.nativeOrder());
    /** Guards the session's end against a wake-up from another thread. */
    private final Object lifetime = new Object();
    private boolean running;
    private volatile ByteBuffer waiting;
    private volatile ByteBuffer streaming;
    private volatile boolean fence;
    private boolean leftSome;

    NativeMiceSource() {
        NativeMice.load();
    }

    @Override
    public boolean start(MouseSink sink) {
        synchronized (lifetime) {
            if (!NativeMice.start()) {
                throw new IllegalStateException("the native mouse session could not start");
            }
            running = true;
            streaming = nativeOrder(NativeMice.streaming());
            waiting = nativeOrder(NativeMice.waiting());
        }
        do {
            collect(sink, 0);
        } while (leftSome);
        return true;
    }

    @Override
    public void collect(MouseSink sink, long timeoutNanos) {
        int count = NativeMice.collect(buffer, timeoutNanos);
        leftSome = count == BATCH;
        for (int i = 0; i < count; i++) {
            report(sink, i * NativeMice.RECORD_SIZE);
        }
    }

    private void report(MouseSink sink, int at) {
        int id = buffer.getInt(at + NativeMice.AT_MOUSE);
        long time = buffer.getLong(at + NativeMice.AT_TIME);
        switch (buffer.getInt(at + NativeMice.AT_KIND)) {
            case NativeMice.RECORD_ADDED:
                sink.added(id, found(id, at));
                break;
            case NativeMice.RECORD_REMOVED:
                sink.removed(id, time);
                break;
            case NativeMice.RECORD_PACKET:
                sink.packet(id, time, buffer.getInt(at + NativeMice.AT_DX), buffer.getInt(at + NativeMice.AT_DY),
                        buffer.getInt(at + NativeMice.AT_WHEEL), buffer.getInt(at + NativeMice.AT_HORIZONTAL_WHEEL),
                        buffer.getInt(at + NativeMice.AT_BUTTONS), buffer.getInt(at + NativeMice.AT_CHANGED),
                        buffer.getInt(at + NativeMice.AT_FLAGS), buffer.getInt(at + NativeMice.AT_ABSOLUTE_X),
                        buffer.getInt(at + NativeMice.AT_ABSOLUTE_Y));
                break;
            case NativeMice.RECORD_CAPTURE:
                sink.captureChanged(buffer.getInt(at + NativeMice.AT_CAPTURE_HELD) != 0, time);
                break;
            default:
                break;
        }
    }

    private FoundMouse found(int id, int at) {
        FoundMouse found = new FoundMouse();
        found.name = orEmpty(NativeMice.name(id));
        found.path = orEmpty(NativeMice.path(id));
        found.serial = orEmpty(NativeMice.serial(id));
        found.bus = buffer.getInt(at + NativeMice.AT_BUS);
        found.vendorId = buffer.getInt(at + NativeMice.AT_VENDOR);
        found.productId = buffer.getInt(at + NativeMice.AT_PRODUCT);
        found.minimumX = buffer.getInt(at + NativeMice.AT_MIN_X);
        found.maximumX = buffer.getInt(at + NativeMice.AT_MAX_X);
        found.minimumY = buffer.getInt(at + NativeMice.AT_MIN_Y);
        found.maximumY = buffer.getInt(at + NativeMice.AT_MAX_Y);
        found.heldButtons = buffer.getInt(at + NativeMice.AT_HELD);
        return found;
    }

    private static ByteBuffer nativeOrder(ByteBuffer word) {
        return word != null ? word.order(ByteOrder.nativeOrder()) : null;
    }

    private static String orEmpty(String text) {
        return text != null ? text : "";
    }

    @Override
    public void wake() {
        synchronized (lifetime) {
            if (running) {
                NativeMice.wake();
            }
        }
    }

    @Override
    public void stop() {
        synchronized (lifetime) {
            running = false;
            NativeMice.stop();
        }
    }

    @Override
    public boolean seesNewMice() {
        return true;
    }

    @Override
    public boolean mayHaveInput() {
        ByteBuffer count = waiting;
        ByteBuffer stream = streaming;
        return count == null || stream == null || fence || count.getInt(0) != 0 || stream.getInt(0) != 0;
    }

    @Override
    public boolean leftSome() {
        return leftSome;
    }
}
