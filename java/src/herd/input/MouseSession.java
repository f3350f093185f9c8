package herd.input;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Objects;
import java.util.Optional;
import java.util.concurrent.ArrayBlockingQueue;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.locks.LockSupport;

/**
 * Every mouse, each reported separately, through the native class {@code Herdpoint}.
 *
 * <p>{@link #open()} starts a thread of the session's own that lists the mice and collects
 * their input: on Windows the input reaches only the thread that started the capture, so that
 * thread does every native call. Events reach the caller in two ways, which may be mixed:
 * a queue ({@link #poll()} never waits, {@link #take()} and
 * {@link #poll(long, TimeUnit)} do) and listeners, called on the session's thread. The queue
 * keeps the newest {@value #QUEUE_CAPACITY} events; older ones are dropped when nobody takes
 * them. Every method may be called from any thread.
 *
 * <pre>{@code
 * try (MouseSession session = MouseSession.open().orElse(null)) {
 *     if (session != null) {
 *         for (Mouse mouse : session.mice()) {
 *             System.out.println(mouse);
 *         }
 *         MouseEvent event = session.take();
 *     }
 * }
 * }</pre>
 *
 * <p>The native class allows one capture per process: while a session is open, do not call
 * {@code Herdpoint} yourself. The class must be on the class path ({@code herdpoint.jar}),
 * also when this library is on the module path.
 */
public final class MouseSession implements AutoCloseable {
    /** How many events the queue keeps. */
    public static final int QUEUE_CAPACITY = 4096;
    /**
     * How long the session's thread rests between two collections. The native class has no
     * way to wait for input, so the thread looks for it at this pace; the system queues what
     * arrives meanwhile.
     */
    private static final long COLLECT_INTERVAL_NANOS = TimeUnit.MILLISECONDS.toNanos(2);

    private static final AtomicBoolean OPEN = new AtomicBoolean();
    /** Put into the queue by close, so that a caller waiting in take or poll wakes. */
    private static final MouseEvent CLOSED_MARK =
            new MouseEvent(MouseEventType.UNPLUGGED, new Mouse(-1, "closed"), 0, 0, 0, 0, 0L);

    private final BlockingQueue<MouseEvent> queue = new ArrayBlockingQueue<>(QUEUE_CAPACITY);
    private final CopyOnWriteArrayList<MouseListener> listeners = new CopyOnWriteArrayList<>();
    private final CountDownLatch listed = new CountDownLatch(1);
    private final Thread collector;
    private volatile int initResult;
    private volatile List<Mouse> mice = Collections.emptyList();
    private volatile RuntimeException initFailure;
    private volatile Error initError;
    private volatile boolean closed;

    private MouseSession() {
        collector = new Thread(this::collectUntilClosed, "herd-mice");
        collector.setDaemon(true);
    }

    /**
     * Lists the mice and starts collecting their input. Blocks for the listing.
     *
     * @return the open session; empty when no usable mouse was found or capture could not be
     *         set up
     * @throws IllegalStateException when a session is open already, when {@code Herdpoint}
     *         was initialised by other code, or when {@code Herdpoint} is not on the class path
     * @throws UnsatisfiedLinkError when the native library cannot be loaded
     */
    public static Optional<MouseSession> open() {
        if (!OPEN.compareAndSet(false, true)) {
            throw new IllegalStateException("a mouse session is open already");
        }
        boolean started = false;
        try {
            MouseSession session = new MouseSession();
            session.collector.start();
            session.awaitListing();
            if (session.initResult < 0) {
                throw new IllegalStateException("Herdpoint is initialised already, outside this session");
            }
            if (session.initResult == 0) {
                return Optional.empty();
            }
            started = true;
            return Optional.of(session);
        } finally {
            if (!started) {
                OPEN.set(false);
            }
        }
    }

    /**
     * The mice the session found, in index order; unplugged ones stay listed.
     *
     * @return an unmodifiable list, never empty
     */
    public List<Mouse> mice() {
        return mice;
    }

    /**
     * Takes the oldest queued event without waiting.
     *
     * @return the event; empty when none is queued
     * @throws IllegalStateException after {@link #close()}
     */
    public Optional<MouseEvent> poll() {
        checkOpen();
        return Optional.ofNullable(unlessClosed(queue.poll()));
    }

    /**
     * Takes the oldest queued event, waiting for one at most the given time.
     *
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return the event; empty when none came in time
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting
     */
    public Optional<MouseEvent> poll(long timeout, TimeUnit unit) throws InterruptedException {
        checkOpen();
        return Optional.ofNullable(unlessClosed(queue.poll(timeout, unit)));
    }

    /**
     * Takes the oldest queued event, waiting for one as long as it takes.
     *
     * @return the event
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting
     */
    public MouseEvent take() throws InterruptedException {
        checkOpen();
        return unlessClosed(queue.take());
    }

    /**
     * Adds a listener, called on the session's thread for every event collected from now on.
     *
     * @param listener the listener
     * @throws IllegalStateException after {@link #close()}
     */
    public void addListener(MouseListener listener) {
        Objects.requireNonNull(listener, "listener");
        checkOpen();
        listeners.add(listener);
    }

    /**
     * Removes a listener added before; does nothing for one that was not added.
     *
     * @param listener the listener
     */
    public void removeListener(MouseListener listener) {
        listeners.remove(listener);
    }

    /**
     * Stops collecting and releases the mice; queued events are dropped, and callers waiting
     * for one get an {@link IllegalStateException}. Returns once the capture has ended, except
     * when called by a listener: then it ends once the listener returns. Closing again does
     * nothing. A new session may be opened afterwards.
     */
    @Override
    public void close() {
        if (closed) {
            return;
        }
        closed = true;
        LockSupport.unpark(collector);
        if (Thread.currentThread() != collector) {
            Threads.joinUninterruptibly(collector);
        }
        queue.clear();
        queue.offer(CLOSED_MARK);
    }

    private void checkOpen() {
        if (closed) {
            throw new IllegalStateException("the mouse session is closed");
        }
    }

    /** The event taken from the queue; throws when it is the mark of a closed session. */
    private MouseEvent unlessClosed(MouseEvent taken) {
        if (taken == CLOSED_MARK) {
            // Left for any other waiting caller.
            queue.offer(CLOSED_MARK);
            checkOpen();
        }
        return taken;
    }

    private void awaitListing() {
        Threads.awaitUninterruptibly(listed);
        if (initError != null) {
            throw initError;
        }
        if (initFailure != null) {
            throw initFailure;
        }
    }

    private void collectUntilClosed() {
        if (!list()) {
            return;
        }
        try {
            RawMouseEvent raw = new RawMouseEvent();
            while (!closed) {
                while (!closed && HerdpointNatives.pollEvent(raw)) {
                    MouseEvent event = toEvent(raw);
                    if (event != null) {
                        deliver(event);
                    }
                }
                LockSupport.parkNanos(this, COLLECT_INTERVAL_NANOS);
            }
        } finally {
            HerdpointNatives.quit();
            OPEN.set(false);
        }
    }

    /** Initialises the capture and names the mice; false when there is nothing to collect. */
    private boolean list() {
        try {
            int count = HerdpointNatives.init();
            initResult = count;
            List<Mouse> found = new ArrayList<>();
            for (int index = 0; index < count; index++) {
                String name = HerdpointNatives.deviceName(index);
                found.add(new Mouse(index, name != null ? name : ""));
            }
            mice = Collections.unmodifiableList(found);
            return count > 0;
        } catch (RuntimeException failure) {
            initFailure = failure;
            return false;
        } catch (Error failure) {
            initError = failure;
            return false;
        } finally {
            listed.countDown();
        }
    }

    /** The event as a value; null for a type this version does not know. */
    private MouseEvent toEvent(RawMouseEvent raw) {
        MouseEventType[] types = MouseEventType.values();
        if (raw.type < 0 || raw.type >= types.length) {
            return null;
        }
        MouseEventType type = types[raw.type];
        List<Mouse> known = mice;
        Mouse mouse = raw.device >= 0 && raw.device < known.size() ? known.get(raw.device)
                : new Mouse(raw.device, "");
        return new MouseEvent(type, mouse, raw.item, raw.value, raw.minval, raw.maxval, System.nanoTime());
    }

    private void deliver(MouseEvent event) {
        while (!queue.offer(event)) {
            queue.poll();
        }
        for (MouseListener listener : listeners) {
            try {
                listener.mouseEvent(event);
            } catch (RuntimeException failure) {
                Threads.reportListenerFailure(failure);
            }
        }
    }
}
