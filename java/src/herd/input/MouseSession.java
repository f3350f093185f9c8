package herd.input;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Objects;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.locks.ReentrantLock;
import java.util.function.BooleanSupplier;
import java.util.function.Supplier;

/**
 * Every mouse, each reported separately, through the library {@code herdinput}, which this jar
 * carries for Linux and Windows.
 *
 * <p>{@link #open()} finds the mice and starts a native thread of the session's own
 * ({@code herd-mice}) that reads their input into a native ring of 16,384 records on Linux (4,096 on
 * Windows), whatever the program's threads and the JVM do, and sees mice plugged in while it runs
 * ({@link MouseListener#mouseAdded}). It waits until input arrives (nothing runs while no mouse
 * moves); while input streams it reads on Linux once per 2 ms, so that a fast mouse costs one
 * wake-up per batch rather than one per packet, and more often for a mouse that sends more than 16
 * events (about 5 packets of X and Y) in 2 ms, so that the kernel's buffer of at least 63 events
 * stays far from full (an 8,000 Hz mouse is read every 0.67 ms); input after a quiet spell is read
 * at once. The session runs no Java thread of its own until a listener is added: {@link #poll()},
 * {@link #drainPackets} and the other queue methods take what the ring holds on the calling
 * thread, in one native call, and none when the ring is empty and no input streams. While input
 * streams on Linux, that call also reads what the mice hold at that moment, so that a program that
 * polls every frame or faster gets its input as fresh as a reader of its own would; while it does
 * so, the native thread only wakes once per 2 ms (or its shorter interval for a fast mouse) to see
 * that it goes on, and reads the mice again from the first such interval in which it did not. On
 * Linux each packet carries the kernel's time stamp; on Windows the time the capture thread read
 * it, and packets that Windows sends without a device (precision touchpads, injected input) come
 * from one mouse named "System pointer". Only when {@code herdinput.dll} cannot be loaded does a
 * session on Windows fall back to a Java thread that asks {@code Herdpoint} for input every 2 ms,
 * knowing the mice found at the start only ({@code herdpoint.jar} must then be on the class path).
 *
 * <p>Input reaches the program as packets ({@link MousePacket}: what a mouse reported at
 * once, both axes, its buttons and wheels) or, for code written for it, one event per axis,
 * button and wheel step ({@link MouseEvent}). Two ways, which may be mixed:
 * <ul>
 * <li>a queue: {@link #pollPacket()} and {@link #drainPackets} never wait,
 * {@link #takePacket()} and {@link #pollPacket(long, TimeUnit)} do; {@link #poll()},
 * {@link #take()} and {@link #poll(long, TimeUnit)} give the per-axis form. Use one form per
 * session. Input that nobody takes waits in the native ring; when it is full, motion is merged
 * into the mouse's latest waiting packet, and only when nothing can be merged is a packet
 * dropped, and the mouse's next packet tells of the loss. The queue keeps
 * {@value #QUEUE_CAPACITY} packets on top, with the same rule; each drop is counted
 * ({@link #droppedPackets}). A session opened {@link Options#withoutQueue() without queue}
 * keeps none.</li>
 * <li>listeners, called in order on a thread of the session's own ({@code herd-mice-listeners},
 * started with the first listener), which waits natively for input: a slow listener holds up
 * the listeners only, since the queue's takers then collect themselves. A listener's
 * {@code RuntimeException} or {@code Error} goes to that thread's uncaught-exception handler,
 * and delivery goes on.</li>
 * </ul>
 * Every method may be called from any thread.
 *
 * <pre>{@code
 * try (MouseSession session = MouseSession.open(new MouseSession.Options().evenWithoutMice()).get()) {
 *     List<MousePacket> packets = new ArrayList<>();
 *     while (running) {
 *         packets.clear();
 *         session.drainPackets(packets);
 *         for (MousePacket packet : packets) {
 *             Player player = players.computeIfAbsent(packet.mouse(), Player::new);
 *             player.move(packet.dx(), packet.dy());
 *             player.shooting(packet.held(0));
 *         }
 *         render();
 *     }
 * }
 * }</pre>
 *
 * <p>One session per process at a time.
 */
public final class MouseSession implements AutoCloseable {
    /** How many packets the queue keeps, and the listeners' queue too. */
    public static final int QUEUE_CAPACITY = 4096;
    /**
     * How long {@link #close()} waits at most for a listener that is running to return, in
     * milliseconds.
     */
    public static final long CLOSE_WAIT_MILLIS = 1000;

    private static final AtomicBoolean OPEN = new AtomicBoolean();
    /** How long a taker waits natively at most before it looks for an interrupt. */
    private static final long TAKER_SLICE_NANOS = TimeUnit.MILLISECONDS.toNanos(100);

    private final Options options;
    private final MouseSource source;
    private final DropCounts drops = new DropCounts();
    private final PacketQueue queue;
    private final PacketQueue listenerQueue;
    private final CopyOnWriteArrayList<MouseListener> listeners = new CopyOnWriteArrayList<>();
    private final CountDownLatch started = new CountDownLatch(1);
    /** The session's collecting thread, for a source that needs one; null otherwise. */
    private final Thread collector;
    /** Held by whoever collects from a source without a thread of the session's own. */
    private final ReentrantLock collecting = new ReentrantLock();
    private final Object notifierStart = new Object();
    private Thread notifier;
    private final AtomicBoolean closed = new AtomicBoolean();
    /** The per-axis events of the packet taken last that are still to be handed out. */
    private final ArrayDeque<MouseEvent> unfolded = new ArrayDeque<>();
    private final ReentrantLock perAxis = new ReentrantLock();
    private volatile List<Mouse> mice = Collections.emptyList();
    private volatile boolean usable;
    private volatile boolean capturing = true;
    private volatile Throwable startFailure;

    // Whoever collects: the collecting thread, or a holder of collecting.
    private final Sink sink = new Sink();
    private final List<MousePacket> collected = new ArrayList<>();
    private final List<MousePacket> queued = new ArrayList<>();
    private final Map<Integer, Mouse> live = new HashMap<>();
    private final Map<Mouse.Identity, Mouse> known = new HashMap<>();

    /**
     * How a session is opened: by default with a queue, and only when a mouse is there.
     */
    public static final class Options {
        private boolean queue = true;
        private boolean evenWithoutMice;

        /** Options of the default session. */
        public Options() {
        }

        /**
         * The session keeps no queue; its input reaches listeners only, and the methods that
         * take from the queue throw {@link IllegalStateException}.
         *
         * @return these options
         */
        public Options withoutQueue() {
            queue = false;
            return this;
        }

        /**
         * The session opens also when no mouse is there yet, where mice plugged in later are
         * seen (Linux); elsewhere it opens only with a mouse.
         *
         * @return these options
         */
        public Options evenWithoutMice() {
            evenWithoutMice = true;
            return this;
        }
    }

    private MouseSession(Options options, MouseSource source) {
        this.options = options;
        this.source = source;
        queue = options.queue ? new PacketQueue(QUEUE_CAPACITY, drops) : null;
        listenerQueue = new PacketQueue(QUEUE_CAPACITY, drops);
        if (source.needsOwnThread()) {
            collector = new Thread(this::collectUntilClosed, "herd-mice-collector");
            collector.setDaemon(true);
        } else {
            collector = null;
        }
    }

    /**
     * Finds the mice and starts collecting their input, with a queue. Blocks for the listing.
     *
     * @return the open session; empty when no usable mouse was found or capture could not be
     *         set up
     * @throws IllegalStateException when a session is open already, or on Windows without
     *         {@code herdinput} when {@code Herdpoint} was initialised by other code or is not
     *         on the class path
     * @throws UnsatisfiedLinkError when the native library cannot be loaded
     */
    public static Optional<MouseSession> open() {
        return open(new Options());
    }

    /**
     * Finds the mice and starts collecting their input as the options say. Blocks for the
     * listing.
     *
     * @param options how to open it
     * @return the open session; empty when no usable mouse was found (and the options do not
     *         ask to open without one) or capture could not be set up
     * @throws IllegalStateException when a session is open already, or on Windows without
     *         {@code herdinput} when {@code Herdpoint} was initialised by other code or is not
     *         on the class path
     * @throws UnsatisfiedLinkError when the native library cannot be loaded
     */
    public static Optional<MouseSession> open(Options options) {
        Objects.requireNonNull(options, "options");
        return open(options, MouseSession::platformSource);
    }

    /** Opens a session over the source the factory makes, once the session slot is taken. */
    static Optional<MouseSession> open(Options options, Supplier<MouseSource> sources) {
        if (!OPEN.compareAndSet(false, true)) {
            throw new IllegalStateException("a mouse session is open already");
        }
        boolean running = false;
        try {
            MouseSession session = new MouseSession(options, sources.get());
            if (session.collector != null) {
                session.collector.start();
                session.awaitStart();
            } else {
                session.startHere();
            }
            if (!session.usable) {
                return Optional.empty();
            }
            running = true;
            return Optional.of(session);
        } finally {
            if (!running) {
                OPEN.set(false);
            }
        }
    }

    private static MouseSource platformSource() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        if (!os.startsWith("windows")) {
            return new NativeMiceSource();
        }
        try {
            return new NativeMiceSource();
        } catch (LinkageError unavailable) {
            // No herdinput.dll that loads (natives of an older version chosen with
            // herd.library.dir, say): Herdpoint's polling, as before.
            return new HerdpointSource();
        }
    }

    /**
     * The mice the session has seen, in index order: those found at the start, then those
     * plugged in later. Unplugged ones stay listed; one plugged in again at the same place
     * keeps its index.
     *
     * @return an unmodifiable list
     */
    public List<Mouse> mice() {
        collectWaiting();
        return mice;
    }

    /**
     * Whether the session receives input now. Other code in the process can take it: on
     * Windows another raw-input registration for mice (a game's raw mouse motion, another
     * library) takes the input from the session until it is removed, and on the
     * {@code Herdpoint} fallback a {@code Herdpoint.Quit} of other code ends it. Each change
     * is told to the listeners too ({@link MouseListener#captureChanged}).
     *
     * @return true while input reaches the session
     */
    public boolean capturing() {
        collectWaiting();
        return capturing;
    }

    /**
     * Packets of the mouse that were lost: dropped by a full queue of this session (the
     * packet queue or the listeners'), or by the system before they reached the session, each
     * loss of the system counted once (it does not tell how many it dropped).
     *
     * @param mouse a mouse of this session
     * @return the count since the session opened
     */
    public long droppedPackets(Mouse mouse) {
        Objects.requireNonNull(mouse, "mouse");
        collectWaiting();
        return drops.of(mouse);
    }

    /**
     * Takes the oldest queued packet without waiting.
     *
     * @return the packet; empty when none is queued
     * @throws IllegalStateException after {@link #close()}, or for a session without queue
     */
    public Optional<MousePacket> pollPacket() {
        return Optional.ofNullable(takeQueued(0));
    }

    /**
     * Takes the oldest queued packet, waiting for one at most the given time.
     *
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return the packet; empty when none came in time
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting, or for a session without queue
     */
    public Optional<MousePacket> pollPacket(long timeout, TimeUnit unit) throws InterruptedException {
        return Optional.ofNullable(waitQueued(Math.max(0, unit.toNanos(timeout))));
    }

    /**
     * Takes the oldest queued packet, waiting for one as long as it takes.
     *
     * @return the packet
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting, or for a session without queue
     */
    public MousePacket takePacket() throws InterruptedException {
        return waitQueued(-1);
    }

    /**
     * Moves every queued packet into the collection, oldest first, without waiting: the
     * call a frame loop makes once per frame.
     *
     * @param into where the packets go
     * @return how many were moved
     * @throws IllegalStateException after {@link #close()}, or for a session without queue
     */
    public int drainPackets(Collection<? super MousePacket> into) {
        Objects.requireNonNull(into, "into");
        checkQueue();
        int moved = 0;
        // A batch at a time, so that what the ring held never overflows the queue.
        do {
            for (MousePacket packet = queue.poll(); packet != null; packet = queue.poll()) {
                into.add(packet);
                moved++;
            }
        } while (collectBatch());
        checkOpen();
        return moved;
    }

    /**
     * Takes the oldest queued event without waiting.
     *
     * @return the event; empty when none is queued
     * @throws IllegalStateException after {@link #close()}, or for a session without queue
     */
    public Optional<MouseEvent> poll() {
        checkQueue();
        if (!perAxis.tryLock()) {
            return Optional.empty();
        }
        try {
            return Optional.ofNullable(nextEvent(0));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return Optional.empty();
        } finally {
            perAxis.unlock();
        }
    }

    /**
     * Takes the oldest queued event, waiting for one at most the given time.
     *
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return the event; empty when none came in time
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting, or for a session without queue
     */
    public Optional<MouseEvent> poll(long timeout, TimeUnit unit) throws InterruptedException {
        checkQueue();
        perAxis.lockInterruptibly();
        try {
            return Optional.ofNullable(nextEvent(Math.max(0, unit.toNanos(timeout))));
        } finally {
            perAxis.unlock();
        }
    }

    /**
     * Takes the oldest queued event, waiting for one as long as it takes.
     *
     * @return the event
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException after {@link #close()}, also when the session is closed
     *         while waiting, or for a session without queue
     */
    public MouseEvent take() throws InterruptedException {
        checkQueue();
        perAxis.lockInterruptibly();
        try {
            return nextEvent(-1);
        } finally {
            perAxis.unlock();
        }
    }

    /**
     * Adds a listener, called on the session's listener thread for everything collected from
     * now on.
     *
     * @param listener the listener
     * @throws IllegalStateException after {@link #close()}
     */
    public void addListener(MouseListener listener) {
        Objects.requireNonNull(listener, "listener");
        synchronized (notifierStart) {
            checkOpen();
            listeners.add(listener);
            if (notifier == null) {
                notifier = new Thread(this::notifyUntilClosed, "herd-mice-listeners");
                notifier.setDaemon(true);
                notifier.start();
            }
        }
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
     * Stops collecting and releases the mice; queued packets are dropped, and callers waiting
     * for one get an {@link IllegalStateException}. Returns once the capture has ended and the
     * listeners' thread has stopped, or {@value #CLOSE_WAIT_MILLIS} ms after the capture has
     * ended when a listener is still running (it is interrupted; the thread ends when it
     * returns, and it is called no more). Closing again does nothing. A new session may be
     * opened once this call has returned.
     */
    @Override
    public void close() {
        if (!closed.compareAndSet(false, true)) {
            return;
        }
        source.wake();
        if (queue != null) {
            queue.close();
        }
        listenerQueue.close();
        if (collector == null) {
            // Whoever collects sees the session closed once it has the lock, and calls no more.
            collecting.lock();
            try {
                source.stop();
            } finally {
                collecting.unlock();
            }
            OPEN.set(false);
        } else if (Thread.currentThread() != collector) {
            Threads.joinUninterruptibly(collector);
        }
        Thread listening;
        synchronized (notifierStart) {
            listening = notifier;
        }
        if (listening != null) {
            listening.interrupt();
            if (Thread.currentThread() != listening) {
                Threads.joinUninterruptibly(listening, CLOSE_WAIT_MILLIS);
            }
        }
    }

    private void checkOpen() {
        if (closed.get()) {
            throw new IllegalStateException("the mouse session is closed");
        }
    }

    private void checkQueue() {
        checkOpen();
        if (queue == null) {
            throw new IllegalStateException("this mouse session has no queue: it delivers to listeners only");
        }
    }

    private MousePacket takeQueued(long timeoutNanos) {
        try {
            return waitQueued(timeoutNanos);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        }
    }

    /** The next queued packet, waiting up to timeoutNanos (forever when negative). */
    private MousePacket waitQueued(long timeoutNanos) throws InterruptedException {
        checkQueue();
        if (collector != null) {
            MousePacket packet = queue.poll(timeoutNanos, TimeUnit.NANOSECONDS);
            if (packet == null) {
                checkOpen();
            }
            return packet;
        }
        long deadline = timeoutNanos > 0 ? System.nanoTime() + timeoutNanos : 0;
        for (;;) {
            MousePacket packet = queue.poll();
            if (packet != null) {
                return packet;
            }
            checkOpen();
            long left = timeoutNanos <= 0 ? (timeoutNanos == 0 ? 0 : TAKER_SLICE_NANOS) : deadline - System.nanoTime();
            if (left <= 0) {
                collectBatch();
                packet = queue.poll();
                if (packet == null) {
                    checkOpen();
                }
                return packet;
            }
            if (Thread.interrupted()) {
                throw new InterruptedException();
            }
            collectWaitingFor(queue::isEmpty, Math.min(left, TAKER_SLICE_NANOS));
        }
    }

    /** Starts the source on the calling thread, for a source that needs no thread of its own. */
    private void startHere() {
        collecting.lock();
        try {
            boolean capturing = source.start(sink);
            usable = !mice.isEmpty() || (capturing && options.evenWithoutMice && source.seesNewMice());
            if (capturing && !usable) {
                source.stop();
            }
            handOver();
        } finally {
            collecting.unlock();
        }
    }

    /**
     * One native collection without waiting, when records may be waiting and no other thread
     * collects; true when it brought some.
     */
    private boolean collectBatch() {
        if (collector != null || closed.get() || !source.mayHaveInput() || !collecting.tryLock()) {
            return false;
        }
        try {
            if (closed.get()) {
                return false;
            }
            source.collect(sink, 0);
            return handOver();
        } finally {
            collecting.unlock();
        }
    }

    /** What is waiting, batch after batch, while the queue has room for another. */
    private void collectWaiting() {
        while (collectBatch() && source.leftSome() && (queue == null || queue.size() < QUEUE_CAPACITY / 2)) {
            // the next batch
        }
    }

    /**
     * Waits natively up to timeoutNanos (forever when negative) for input, unless another
     * thread collects, whose hand-over this one then waits for on the lock; nothing when the
     * test no longer holds once the lock is taken.
     */
    private void collectWaitingFor(BooleanSupplier stillWaiting, long timeoutNanos)
            throws InterruptedException {
        if (timeoutNanos < 0) {
            collecting.lockInterruptibly();
        } else if (!collecting.tryLock(timeoutNanos, TimeUnit.NANOSECONDS)) {
            return;
        }
        try {
            if (!closed.get() && stillWaiting.getAsBoolean()) {
                source.collect(sink, timeoutNanos);
                handOver();
            }
        } finally {
            collecting.unlock();
        }
    }

    /** The next per-axis event, waiting up to timeoutNanos (forever when negative); with perAxis held. */
    private MouseEvent nextEvent(long timeoutNanos) throws InterruptedException {
        // No clock for a poll that does not wait: a frame loop's empty poll() costs little.
        long deadline = timeoutNanos > 0 ? System.nanoTime() + timeoutNanos : 0;
        while (unfolded.isEmpty()) {
            long left = timeoutNanos <= 0 ? timeoutNanos : Math.max(0, deadline - System.nanoTime());
            MousePacket packet = waitQueued(left);
            if (packet == null) {
                return null;
            }
            packet.addEventsTo(unfolded);
        }
        checkOpen();
        return unfolded.poll();
    }

    private void awaitStart() {
        Threads.awaitUninterruptibly(started);
        Throwable failure = startFailure;
        if (failure instanceof Error) {
            throw (Error) failure;
        }
        if (failure instanceof RuntimeException) {
            throw (RuntimeException) failure;
        }
    }

    private void collectUntilClosed() {
        try {
            boolean capturing = source.start(sink);
            usable = !mice.isEmpty() || (capturing && options.evenWithoutMice && source.seesNewMice());
            if (capturing && !usable) {
                // Stopped before open() returns, so that a new session may start at once.
                source.stop();
            }
        } catch (RuntimeException | Error failure) {
            startFailure = failure;
        } finally {
            handOver();
            started.countDown();
        }
        if (!usable) {
            return;
        }
        try {
            while (!closed.get()) {
                source.collect(sink, -1);
                handOver();
            }
        } finally {
            source.stop();
            OPEN.set(false);
        }
    }

    private void notifyUntilClosed() {
        try {
            while (!closed.get()) {
                MousePacket packet = listenerQueue.poll();
                if (packet != null) {
                    for (MouseListener listener : listeners) {
                        tell(listener, packet);
                    }
                } else if (collector != null) {
                    listenerQueue.await();
                } else {
                    collectWaitingFor(listenerQueue::isEmpty, -1);
                }
            }
        } catch (InterruptedException closing) {
            // close() ended the wait.
        }
    }

    private void tell(MouseListener listener, MousePacket packet) {
        if (closed.get()) {
            return;
        }
        Threads.callListener(() -> {
            if (packet.captureMark()) {
                listener.captureChanged(packet.captureHeld());
            } else if (packet.additionMark()) {
                listener.mouseAdded(packet.mouse());
            } else if (packet.unplugged()) {
                listener.mouseRemoved(packet.mouse(), packet.nanoTime());
            } else {
                listener.mousePacket(packet);
            }
        });
    }

    /** Gathers what one collection brought, on the collecting thread; handOver() passes it on. */
    private void deliver(MousePacket packet) {
        collected.add(packet);
    }

    /** Hands the packets of a collection to the queue and the listeners, each in one go; false when there were none. */
    private boolean handOver() {
        if (collected.isEmpty()) {
            return false;
        }
        if (queue != null) {
            queued.clear();
            for (MousePacket packet : collected) {
                if (!packet.additionMark() && !packet.captureMark()) {
                    queued.add(packet);
                }
            }
            queue.offerAll(queued);
        }
        if (!listeners.isEmpty()) {
            listenerQueue.offerAll(collected);
        }
        collected.clear();
        return true;
    }

    /** What the source reports, on the collecting thread. */
    private final class Sink implements MouseSink {
        @Override
        public void added(int id, FoundMouse found) {
            Mouse mouse = Mouse.found(mice.size(), found);
            Mouse.Identity identity = mouse.identity();
            Mouse earlier = identity != null ? known.get(identity) : null;
            if (earlier != null && !live.containsValue(earlier)) {
                mouse = earlier;
            } else {
                List<Mouse> grown = new ArrayList<>(mice);
                grown.add(mouse);
                mice = Collections.unmodifiableList(grown);
                if (identity != null) {
                    known.put(identity, mouse);
                }
            }
            live.put(id, mouse);
            deliver(MousePacket.additionMark(mouse, System.nanoTime()));
        }

        @Override
        public void removed(int id, long nanoTime) {
            Mouse mouse = live.remove(id);
            if (mouse != null) {
                deliver(MousePacket.unplugged(mouse, nanoTime));
            }
        }

        @Override
        public void captureChanged(boolean held, long nanoTime) {
            if (held == capturing) {
                return;
            }
            capturing = held;
            deliver(MousePacket.captureMark(held, nanoTime));
        }

        @Override
        public void packet(int id, long nanoTime, int dx, int dy, int wheel, int horizontalWheel, int buttons,
                int changed, int flags, int absoluteX, int absoluteY) {
            Mouse mouse = live.get(id);
            if (mouse == null) {
                return;
            }
            MousePacket packet = MousePacket.of(mouse, nanoTime, dx, dy, wheel, horizontalWheel, buttons, changed,
                    flags, absoluteX, absoluteY);
            if (packet.afterLoss()) {
                drops.count(mouse);
            }
            deliver(packet);
        }
    }
}
