package herd.input;

import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * A remote read through a fixed handset library ({@link HandsetLink}), which has no thread of its
 * own: a Java thread reads it, sends the LEDs and rumble asked for before each read, and
 * publishes each state that differs; the listeners' states wait in a {@link StateQueue}.
 */
final class HandsetFeed implements RemoteFeed {
    /** How long a read waits for a report at most, so that settings go out within it. */
    private static final long READ_TIMEOUT_NANOS = TimeUnit.MILLISECONDS.toNanos(WiiRemote.SETTING_DELAY_MILLIS);
    private static final int NO_LEDS = -1;

    private final RemoteLink link;
    private final Thread reader;
    private final Object published = new Object();
    private final StateQueue queue = new StateQueue(RemoteState.beforeAnyReport());
    private volatile RemoteState state = RemoteState.beforeAnyReport();
    private volatile boolean listening;
    private volatile boolean closed;
    private volatile boolean ended;
    private volatile boolean rumbleWanted;
    private volatile int ledsWanted = NO_LEDS;

    HandsetFeed(RemoteLink link, String threadName) {
        this.link = link;
        reader = new Thread(this::readUntilGone, threadName);
        reader.setDaemon(true);
    }

    void start() {
        reader.start();
    }

    private void readUntilGone() {
        boolean rumbling = false;
        int leds = NO_LEDS;
        try {
            RemoteState last = state;
            while (!closed) {
                boolean rumble = rumbleWanted;
                if (rumble != rumbling) {
                    link.setRumble(rumble);
                    rumbling = rumble;
                }
                int wanted = ledsWanted;
                if (wanted != leds) {
                    link.setLeds(wanted);
                    leds = wanted;
                }
                RemoteState next = link.read(last, READ_TIMEOUT_NANOS);
                if (closed) {
                    break;
                }
                if (next != last) {
                    publish(next);
                    last = next;
                }
                if (!next.connected()) {
                    break;
                }
            }
        } finally {
            link.release();
            ended = true;
            queue.close();
            wake();
        }
    }

    private void publish(RemoteState next) {
        synchronized (published) {
            state = next;
            published.notifyAll();
        }
        if (listening) {
            queue.offer(next);
        } else {
            queue.skip(next);
        }
    }

    private void wake() {
        synchronized (published) {
            published.notifyAll();
        }
    }

    @Override
    public RemoteState newest() {
        return state;
    }

    @Override
    public RemoteState awaitOther(RemoteState seen, long timeoutNanos) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutNanos;
        synchronized (published) {
            while (state == seen && state.connected() && !closed && !ended) {
                long left = deadline - System.nanoTime();
                if (left <= 0) {
                    break;
                }
                TimeUnit.NANOSECONDS.timedWait(published, left);
            }
            return state;
        }
    }

    @Override
    public boolean takeAfter(RemoteState told, List<RemoteState> into, long timeoutNanos) throws InterruptedException {
        StateQueue.Change change = queue.poll(timeoutNanos, TimeUnit.NANOSECONDS);
        if (change != null) {
            into.add(change.after);
            return change.after.connected();
        }
        return !ended && !closed;
    }

    @Override
    public boolean awaitGone(long timeoutNanos) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutNanos;
        synchronized (published) {
            for (long left = timeoutNanos; !ended && !closed && left > 0; left = deadline - System.nanoTime()) {
                TimeUnit.NANOSECONDS.timedWait(published, left);
            }
            return ended || closed;
        }
    }

    @Override
    public void wakeTaker() {
        wake();
    }

    @Override
    public void listening(boolean wanted) {
        listening = wanted;
    }

    @Override
    public void setLeds(int leds) {
        ledsWanted = leds;
    }

    @Override
    public void setRumble(boolean on) {
        rumbleWanted = on;
    }

    @Override
    public void close() {
        closed = true;
        link.close();
        queue.close();
        wake();
    }

    @Override
    public void release(long deadlineNanos) {
        if (Thread.currentThread() != reader) {
            Threads.joinUninterruptibly(reader,
                    Math.max(0, TimeUnit.NANOSECONDS.toMillis(deadlineNanos - System.nanoTime())));
        }
    }
}
