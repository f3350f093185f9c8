package herd.input;

import java.util.ArrayDeque;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.Condition;
import java.util.concurrent.locks.ReentrantLock;

/**
 * The readings a remote's listeners have still to hear, each handed out with the one before it.
 * A reading that differs from the one queued last in motion only replaces it, since a listener
 * that lags behind needs the newest motion but every button change; when even so
 * {@value #CAPACITY} readings wait, the oldest goes (the next one's buttons are then compared
 * with the reading before it).
 */
final class StateQueue {
    static final int CAPACITY = 1024;

    private final ArrayDeque<RemoteState> states = new ArrayDeque<>();
    private final ReentrantLock lock = new ReentrantLock();
    private final Condition notEmpty = lock.newCondition();
    private RemoteState handedOut;
    private boolean closed;

    StateQueue(RemoteState first) {
        handedOut = first;
    }

    /** A reading and the one handed out before it. */
    static final class Change {
        final RemoteState before;
        final RemoteState after;

        Change(RemoteState before, RemoteState after) {
            this.before = before;
            this.after = after;
        }
    }

    void offer(RemoteState state) {
        lock.lock();
        try {
            if (closed) {
                return;
            }
            RemoteState newest = states.peekLast();
            if (newest != null && sameButtonsAndConnection(newest, state)) {
                states.pollLast();
            } else if (states.size() >= CAPACITY) {
                handedOut = states.pollFirst();
            }
            states.addLast(state);
            notEmpty.signal();
        } finally {
            lock.unlock();
        }
    }

    /** Makes a reading nobody needs to hear the one the next is compared with, when none waits. */
    void skip(RemoteState state) {
        lock.lock();
        try {
            if (states.isEmpty()) {
                handedOut = state;
            }
        } finally {
            lock.unlock();
        }
    }

    /** The next reading, waiting up to the time given (forever when negative); null when none came or closed. */
    Change poll(long timeout, TimeUnit unit) throws InterruptedException {
        lock.lockInterruptibly();
        try {
            long nanos = timeout < 0 ? -1 : unit.toNanos(timeout);
            if (!Threads.awaitWhile(notEmpty, () -> states.isEmpty() && !closed, nanos)) {
                return null;
            }
            if (closed) {
                return null;
            }
            Change change = new Change(handedOut, states.pollFirst());
            handedOut = change.after;
            return change;
        } finally {
            lock.unlock();
        }
    }

    /** Ends every wait; readings offered from now on are not kept. */
    void close() {
        lock.lock();
        try {
            closed = true;
            states.clear();
            notEmpty.signalAll();
        } finally {
            lock.unlock();
        }
    }

    private static boolean sameButtonsAndConnection(RemoteState a, RemoteState b) {
        return a.buttonBits() == b.buttonBits() && a.connected() == b.connected();
    }
}
