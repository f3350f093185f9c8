package herd.input;

import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;

/**
 * A remote's listeners and the thread of their own that tells them, so that neither a slow
 * listener nor a failing one holds up or ends the reading.
 */
final class RemoteNotifier {
    private final CopyOnWriteArrayList<RemoteListener> listeners = new CopyOnWriteArrayList<>();
    private final StateQueue queue;
    private final Thread thread;
    private volatile boolean closed;

    RemoteNotifier(String threadName, RemoteState first) {
        queue = new StateQueue(first);
        thread = new Thread(this::tellUntilClosed, threadName);
        thread.setDaemon(true);
    }

    void start() {
        thread.start();
    }

    void add(RemoteListener listener) {
        listeners.add(listener);
    }

    void remove(RemoteListener listener) {
        listeners.remove(listener);
    }

    /** Hands a new reading to the listeners; the reader's call, which never waits for them. */
    void published(RemoteState state) {
        if (listeners.isEmpty()) {
            queue.skip(state);
        } else {
            queue.offer(state);
        }
    }

    /**
     * Stops telling: the listener that runs is interrupted and waited for at most the time
     * given, and none is called afterwards. Called by a listener, it returns at once.
     */
    void close(long waitMillis) {
        closed = true;
        queue.close();
        thread.interrupt();
        if (Thread.currentThread() != thread) {
            Threads.joinUninterruptibly(thread, waitMillis);
        }
    }

    private void tellUntilClosed() {
        try {
            for (StateQueue.Change change = queue.poll(-1, TimeUnit.NANOSECONDS); change != null;
                    change = queue.poll(-1, TimeUnit.NANOSECONDS)) {
                for (RemoteListener listener : listeners) {
                    tell(listener, change);
                }
            }
        } catch (InterruptedException closing) {
            // close() ended the wait.
        }
    }

    private void tell(RemoteListener listener, StateQueue.Change change) {
        RemoteState state = change.after;
        int changed = change.before.buttonBits() ^ state.buttonBits();
        for (Button button : Button.values()) {
            if ((changed & button.bit()) != 0) {
                call(() -> listener.buttonChanged(button, state.pressed(button), state));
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
