package herd.input;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A remote's listeners and the one thread that tells them, taking the states from the feed in
 * batches, so that neither a slow listener nor a failing one holds up the reading. With no
 * listener the thread only waits for the remote to go, and then lets it go.
 */
final class RemoteNotifier {
    /** A wait of the thread lasts at most this long, so that a listener added is heard of soon. */
    private static final long WAIT_SLICE_NANOS = TimeUnit.MILLISECONDS.toNanos(250);
    private static final Button[] BUTTONS = Button.values();

    private final CopyOnWriteArrayList<RemoteListener> listeners = new CopyOnWriteArrayList<>();
    private final RemoteFeed feed;
    private final Runnable whenGone;
    private final Thread thread;
    /** Where the first listener added starts: what was newest when it came. */
    private final AtomicReference<RemoteState> startAt = new AtomicReference<>();
    private volatile boolean closed;

    RemoteNotifier(String threadName, RemoteFeed feed, Runnable whenGone) {
        this.feed = feed;
        this.whenGone = whenGone;
        thread = new Thread(this::tellUntilGone, threadName);
        thread.setDaemon(true);
    }

    void start() {
        thread.start();
    }

    synchronized void add(RemoteListener listener) {
        if (listeners.isEmpty()) {
            feed.listening(true);
            startAt.set(feed.newest());
        }
        listeners.add(listener);
        feed.wakeTaker();
    }

    synchronized void remove(RemoteListener listener) {
        listeners.remove(listener);
        if (listeners.isEmpty()) {
            feed.listening(false);
        }
    }

    /**
     * Stops telling: the listener that runs is interrupted and waited for at most the time
     * given, and none is called afterwards. Called by a listener, it returns at once.
     */
    void close(long waitMillis) {
        closed = true;
        thread.interrupt();
        if (Thread.currentThread() != thread) {
            Threads.joinUninterruptibly(thread, waitMillis);
        }
    }

    /** Waits for the thread to end at most until the deadline, on {@link System#nanoTime()}'s clock. */
    void awaitUntil(long deadlineNanos) {
        Threads.joinUninterruptibly(thread, Math.max(0, TimeUnit.NANOSECONDS.toMillis(deadlineNanos - System.nanoTime())));
    }

    private void tellUntilGone() {
        List<RemoteState> batch = new ArrayList<>();
        RemoteState told = feed.newest();
        boolean there = true;
        try {
            while (there && !closed) {
                RemoteState start = startAt.getAndSet(null);
                if (start != null) {
                    told = start;
                }
                if (listeners.isEmpty()) {
                    // A listener added meanwhile still hears what came since, the end included.
                    there = !feed.awaitGone(WAIT_SLICE_NANOS) || !listeners.isEmpty();
                    continue;
                }
                batch.clear();
                there = feed.takeAfter(told, batch, WAIT_SLICE_NANOS);
                for (RemoteState state : batch) {
                    for (RemoteListener listener : listeners) {
                        tell(listener, told, state);
                    }
                    told = state;
                }
            }
        } catch (InterruptedException closing) {
            // close() ended the wait.
        }
        if (!closed) {
            whenGone.run();
        }
    }

    private void tell(RemoteListener listener, RemoteState before, RemoteState state) {
        int changed = before.buttonBits() ^ state.buttonBits();
        if (changed != 0) {
            for (Button button : BUTTONS) {
                if ((changed & button.bit()) != 0) {
                    call(() -> listener.buttonChanged(button, state.pressed(button), state));
                }
            }
        }
        call(() -> listener.stateChanged(state));
        if (!state.connected()) {
            call(() -> listener.disconnected(state));
        }
    }

    /** Runs one listener call unless closed; what it throws is reported and the next one runs. */
    private void call(Runnable delivery) {
        if (!closed) {
            Threads.callListener(delivery);
        }
    }
}
