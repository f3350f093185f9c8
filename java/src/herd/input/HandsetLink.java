package herd.input;

import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

/**
 * A remote read through {@link gesture.Handset} or {@link gesture.Handset2}, where
 * {@code herdinput} serves no remotes. Each call of their acceleration and first-dot getters
 * reads one report, so the reads take the getters in turn, at most one every
 * {@value #LEAST_READ_INTERVAL_MILLIS} ms; the remote's leaving is not seen.
 */
final class HandsetLink implements RemoteLink {
    /**
     * Half the remote's report interval: a read waits for the next report, so a real remote sets
     * the pace, and the reader never spins when reads return at once.
     */
    private static final long LEAST_READ_INTERVAL_MILLIS = 5;
    private static final long LEAST_READ_INTERVAL_NANOS = TimeUnit.MILLISECONDS.toNanos(LEAST_READ_INTERVAL_MILLIS);
    private static final int READS_PER_ROUND = 4;

    private final HandsetNatives natives;
    private final StateBuilder parts = new StateBuilder();
    private volatile boolean closed;
    private volatile Thread reader;
    private long lastRead = System.nanoTime() - LEAST_READ_INTERVAL_NANOS;
    private int turn;
    private boolean rumbling;

    HandsetLink(HandsetNatives natives) {
        this.natives = natives;
    }

    @Override
    public RemoteState read(RemoteState last, long timeoutNanos) {
        reader = Thread.currentThread();
        waitForNextRead();
        if (closed) {
            return last.disconnected(System.nanoTime());
        }
        if (turn < 3) {
            parts.acceleration[turn] = turn == 0 ? natives.x() : turn == 1 ? natives.y() : natives.z();
            parts.hasData |= !Float.isNaN(parts.acceleration[turn]);
        } else {
            parts.dots[0] = new Dot(natives.ir1x(), natives.ir1y(), natives.ir1s());
            parts.dots[1] = new Dot(natives.ir2x(), natives.ir2y(), natives.ir2s());
        }
        turn = (turn + 1) % READS_PER_ROUND;
        parts.buttons = natives.buttons();
        parts.rumbling = rumbling;
        parts.nanoTime = System.nanoTime();
        RemoteState next = parts.build();
        return next.sameReading(last) ? last : next;
    }

    private void waitForNextRead() {
        long due = lastRead + LEAST_READ_INTERVAL_NANOS;
        for (long now = System.nanoTime(); now - due < 0 && !closed; now = System.nanoTime()) {
            LockSupport.parkNanos(this, due - now);
        }
        lastRead = System.nanoTime();
    }

    @Override
    public void setLeds(int leds) {
        // The fixed libraries light their own LED at set-up and offer no call to change it.
    }

    @Override
    public void setRumble(boolean on) {
        natives.vibrate(on);
        rumbling = on;
    }

    @Override
    public void close() {
        closed = true;
        Thread waiting = reader;
        if (waiting != null) {
            LockSupport.unpark(waiting);
        }
    }

    @Override
    public void release() {
        if (rumbling) {
            natives.vibrate(false);
        }
        natives.disconnect();
    }
}
