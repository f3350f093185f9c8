package herd.input;

import java.util.Collections;
import java.util.List;
import java.util.Objects;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.locks.LockSupport;

/**
 * Tells of Wii Remotes that arrive and leave, on a thread of its own: the system says when its
 * devices may have changed, and the watcher lists the remotes again and tells the difference.
 * Where the system gives no such word, it lists them every {@value #LIST_INTERVAL_MILLIS} ms.
 *
 * <pre>{@code
 * Map<FoundRemote, WiiRemote> players = new ConcurrentHashMap<>();
 * try (RemoteWatcher watcher = RemoteWatcher.start(new RemotePresenceListener() {
 *         public void remoteArrived(FoundRemote found) {
 *             WiiRemote.open(found).ifPresent(remote -> players.put(found, remote));
 *         }
 *         public void remoteLeft(FoundRemote found) {
 *             WiiRemote remote = players.remove(found);
 *             if (remote != null) remote.close();
 *         }
 *     })) {
 *     runTheGame(players);
 * }
 * }</pre>
 */
public final class RemoteWatcher implements AutoCloseable {
    /**
     * How long {@link #close()} waits at most for the watcher's thread to end (a listener that
     * is running, or the system's wait), in milliseconds.
     */
    public static final long CLOSE_WAIT_MILLIS = 1000;
    /** How often the remotes are listed where the system does not say when devices change. */
    static final long LIST_INTERVAL_MILLIS = 1000;
    /**
     * How long one wait for the system's word lasts at most. {@link #close()} ends it at once,
     * so a waiting watcher does not wake up in between; the thread alone ends the watch, once
     * its wait has returned.
     */
    private static final long WATCH_SLICE_NANOS = TimeUnit.HOURS.toNanos(1);

    private final RemoteCalls calls;
    private final RemotePresenceListener listener;
    private final long watch;
    private final Thread thread;
    private final AtomicBoolean closed = new AtomicBoolean();
    private volatile List<FoundRemote> remotes;

    private RemoteWatcher(RemoteCalls calls, RemotePresenceListener listener) {
        this.calls = calls;
        this.listener = listener;
        watch = calls.watchStart();
        try {
            remotes = WiiRemote.found(calls.list());
        } catch (RuntimeException | Error failure) {
            if (watch != 0) {
                calls.watchStop(watch);
            }
            throw failure;
        }
        thread = new Thread(this::watchUntilClosed, "herd-remote-watcher");
        thread.setDaemon(true);
    }

    /**
     * Lists the remotes present and starts watching. The listener hears of the remotes present
     * first, then of every change, on the watcher's thread.
     *
     * @param listener the listener
     * @return the running watcher
     * @throws UnsatisfiedLinkError when {@code herdinput} cannot load or serves no remotes
     */
    public static RemoteWatcher start(RemotePresenceListener listener) {
        Objects.requireNonNull(listener, "listener");
        RemoteCalls calls = RemoteCore.require();
        try {
            return start(calls, listener);
        } catch (UnsatisfiedLinkError missing) {
            throw RemoteCore.missing(missing);
        }
    }

    static RemoteWatcher start(RemoteCalls calls, RemotePresenceListener listener) {
        RemoteWatcher watcher = new RemoteWatcher(calls, listener);
        watcher.thread.start();
        return watcher;
    }

    /**
     * The remotes present as the watcher listed them last.
     *
     * @return an unmodifiable list, in the system's order
     */
    public List<FoundRemote> remotes() {
        return remotes;
    }

    /**
     * Stops watching. Returns once the watcher's thread has ended, or {@value #CLOSE_WAIT_MILLIS}
     * ms later when a listener is still running (no listener is called afterwards). A listener
     * may close its watcher. Closing again does nothing.
     */
    @Override
    public void close() {
        if (!closed.compareAndSet(false, true)) {
            return;
        }
        if (watch != 0) {
            calls.watchWake(watch);
        }
        LockSupport.unpark(thread);
        if (Thread.currentThread() != thread) {
            Threads.joinUninterruptibly(thread, CLOSE_WAIT_MILLIS);
        }
    }

    private void watchUntilClosed() {
        try {
            tell(new PresenceDiff(Collections.<FoundRemote>emptyList(), remotes));
            while (!closed.get()) {
                if (!awaitPossibleChange()) {
                    break;
                }
                List<FoundRemote> now = WiiRemote.found(calls.list());
                PresenceDiff diff = new PresenceDiff(remotes, now);
                remotes = now;
                tell(diff);
            }
        } finally {
            if (watch != 0) {
                calls.watchStop(watch);
            }
        }
    }

    /** Waits for the system's word that devices may have changed; false once closed or ended. */
    private boolean awaitPossibleChange() {
        if (watch == 0) {
            LockSupport.parkNanos(this, TimeUnit.MILLISECONDS.toNanos(LIST_INTERVAL_MILLIS));
            return !closed.get();
        }
        while (!closed.get()) {
            int word = calls.watch(watch, WATCH_SLICE_NANOS);
            if (word < 0) {
                return false;
            }
            if (word > 0) {
                return !closed.get();
            }
        }
        return false;
    }

    private void tell(PresenceDiff diff) {
        for (FoundRemote gone : diff.left) {
            call(() -> listener.remoteLeft(gone));
        }
        for (FoundRemote arrived : diff.arrived) {
            call(() -> listener.remoteArrived(arrived));
        }
    }

    private void call(Runnable delivery) {
        if (!closed.get()) {
            Threads.callListener(delivery);
        }
    }
}
