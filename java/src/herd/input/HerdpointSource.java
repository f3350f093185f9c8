package herd.input;

import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

/**
 * Input through the class {@code Herdpoint}, where {@code herdinput} is not built yet
 * (Windows): one event at a time, looked for every {@value #LOOK_INTERVAL_MILLIS} ms, the mice
 * fixed at the start. Each event becomes a packet of its own.
 *
 * <p>{@code Herdpoint} is one per process, and other code may call its {@code Quit}, which ends
 * this source's input with no word. While nothing comes, every {@value #QUIT_LOOK_MILLIS} ms
 * the source asks for the first mouse's name, which only a running {@code Herdpoint} gives:
 * when it gives none the loss is reported, and the source neither starts {@code Herdpoint}
 * again nor quits it at the end, which would be the other code's to do.
 */
final class HerdpointSource implements MouseSource {
    private static final int LOOK_INTERVAL_MILLIS = 2;
    private static final int QUIT_LOOK_MILLIS = 100;
    private static final int TYPE_ABSOLUTE = 0;
    private static final int TYPE_RELATIVE = 1;
    private static final int TYPE_BUTTON = 2;
    private static final int TYPE_WHEEL = 3;
    private static final int TYPE_UNPLUGGED = 4;

    private final RawMouseEvent raw = new RawMouseEvent();
    private volatile Thread collecting;
    private volatile boolean woken;
    private int[] held = new int[0];
    private boolean quitElsewhere;
    private long quietSince;

    @Override
    public boolean start(MouseSink sink) {
        collecting = Thread.currentThread();
        int count = HerdpointNatives.init();
        if (count < 0) {
            throw new IllegalStateException("Herdpoint is initialised already, outside this session");
        }
        held = new int[Math.max(count, 0)];
        quietSince = System.nanoTime();
        for (int index = 0; index < count; index++) {
            FoundMouse found = new FoundMouse();
            String name = HerdpointNatives.deviceName(index);
            found.name = name != null ? name : "";
            sink.added(index, found);
        }
        return count > 0;
    }

    @Override
    public void collect(MouseSink sink, long timeoutNanos) {
        long deadline = System.nanoTime() + timeoutNanos;
        while (!drain(sink) && !woken && timeoutNanos != 0) {
            noticeQuit(sink);
            long left = deadline - System.nanoTime();
            if (timeoutNanos > 0 && left <= 0) {
                break;
            }
            long rest = TimeUnit.MILLISECONDS.toNanos(LOOK_INTERVAL_MILLIS);
            LockSupport.parkNanos(this, timeoutNanos > 0 ? Math.min(rest, left) : rest);
        }
        woken = false;
    }

    /** Hands every queued event to the sink; false when there was none. */
    private boolean drain(MouseSink sink) {
        boolean any = false;
        while (HerdpointNatives.pollEvent(raw)) {
            any = true;
            report(sink, System.nanoTime());
        }
        if (any) {
            quietSince = System.nanoTime();
        }
        return any;
    }

    /** Reports, once, a Herdpoint that other code quit: it names no mouse any more. */
    private void noticeQuit(MouseSink sink) {
        long now = System.nanoTime();
        if (quitElsewhere || now - quietSince < TimeUnit.MILLISECONDS.toNanos(QUIT_LOOK_MILLIS)) {
            return;
        }
        quietSince = now;
        if (HerdpointNatives.deviceName(0) == null) {
            quitElsewhere = true;
            sink.captureChanged(false, now);
        }
    }

    private void report(MouseSink sink, long now) {
        int id = raw.device;
        if (id < 0 || id >= held.length) {
            return;
        }
        boolean x = raw.item == MouseEvent.AXIS_X;
        switch (raw.type) {
            case TYPE_RELATIVE:
                sink.packet(id, now, x ? raw.value : 0, x ? 0 : raw.value, 0, 0, held[id], 0, 0, 0, 0);
                break;
            case TYPE_ABSOLUTE:
                sink.packet(id, now, 0, 0, 0, 0, held[id], 0,
                        x ? NativeMice.FLAG_ABSOLUTE_X : NativeMice.FLAG_ABSOLUTE_Y, x ? raw.value : 0, x ? 0 : raw.value);
                break;
            case TYPE_BUTTON: {
                int bit = 1 << raw.item;
                held[id] = raw.value != 0 ? held[id] | bit : held[id] & ~bit;
                sink.packet(id, now, 0, 0, 0, 0, held[id], bit, 0, 0, 0);
                break;
            }
            case TYPE_WHEEL:
                sink.packet(id, now, 0, 0, raw.value > 0 ? 1 : -1, 0, held[id], 0, 0, 0, 0);
                break;
            case TYPE_UNPLUGGED:
                sink.removed(id, now);
                break;
            default:
                break;
        }
    }

    @Override
    public void wake() {
        woken = true;
        LockSupport.unpark(collecting);
    }

    @Override
    public void stop() {
        if (!quitElsewhere) {
            HerdpointNatives.quit();
        }
    }

    @Override
    public boolean seesNewMice() {
        return false;
    }

    /** Herdpoint's calls belong on the thread that initialised it. */
    @Override
    public boolean needsOwnThread() {
        return true;
    }
}
