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
import java.util.function.Supplier;

/**
 * Every mouse, each reported separately, through the library {@code herdinput}, which this jar
 * carries for Linux and Windows.
 *
 * <p>{@link #open()} starts a thread of the session's own that finds the mice and collects
 * their input. It waits in the native library until input arrives (nothing runs while no
 * mouse moves), takes every waiting packet at once and sees mice plugged in while it runs
 * ({@link MouseListener#mouseAdded}). While input streams, it collects on Linux at most once
 * per 0.5 ms, so that a fast mouse costs one wake-up per batch rather than one per packet;
 * input after a quiet spell is collected at once. On Linux each packet carries the kernel's
 * time stamp; on Windows the time the capture thread read it (a native thread of the session's
 * own reads Raw Input in batches), and packets that Windows sends without a device (precision
 * touchpads, injected input) come from one mouse named "System pointer". Only when
 * {@code herdinput.dll} cannot be loaded does a session on Windows fall back to asking
 * {@code Herdpoint} for input every 2 ms, knowing the mice found at the start only
 * ({@code herdpoint.jar} must then be on the class path).
 *
 * <p>Input reaches the program as packets ({@link MousePacket}: what a mouse reported at
 * once, both axes, its buttons and wheels) or, for code written for it, one event per axis,
 * button and wheel step ({@link MouseEvent}). Two ways, which may be mixed:
 * <ul>
 * <li>a queue: {@link #pollPacket()} and {@link #drainPackets} never wait,
 * {@link #takePacket()} and {@link #pollPacket(long, TimeUnit)} do; {@link #poll()},
 * {@link #take()} and {@link #poll(long, TimeUnit)} give the per-axis form. Use one form per
 * session. The queue keeps {@value #QUEUE_CAPACITY} packets: when nobody takes them, motion
 * is merged into the next packet of its mouse, and only when nothing can be merged is a packet
 * dropped, motion first; each drop is counted ({@link #droppedPackets}). A session opened
 * {@link Options#withoutQueue() without queue} keeps none.</li>
 * <li>listeners, called in order on a thread of the session's own, not the collecting one:
 * a slow listener holds up the listeners only. A listener's {@code RuntimeException} or
 * {@code Error} goes to that thread's uncaught-exception handler, and delivery goes on.</li>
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

    private final Options options;
    private final MouseSource source;
    private final DropCounts drops = new DropCounts();
    private final PacketQueue queue;
    private final PacketQueue listenerQueue;
    private final CopyOnWriteArrayList<MouseListener> listeners = new CopyOnWriteArrayList<>();
    private final CountDownLatch started = new CountDownLatch(1);
    private final Thread collector;
    private final Thread notifier;
    private final AtomicBoolean closed = new AtomicBoolean();
    /** The per-axis events of the packet taken last that are still to be handed out. */
    private final ArrayDeque<MouseEvent> unfolded = new ArrayDeque<>();
    private final ReentrantLock perAxis = new ReentrantLock();
    private volatile List<Mouse> mice = Collections.emptyList();
    private volatile boolean usable;
    private volatile boolean capturing = true;
    private volatile Throwable startFailure;

    // The collecting thread's own.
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
        collector = new Thread(this::collectUntilClosed, "herd-mice");
        collector.setDaemon(true);
        notifier = new Thread(this::notifyUntilClosed, "herd-mice-listeners");
        notifier.setDaemon(true);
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
            session.collector.start();
            session.awaitStart();
            if (!session.usable) {
                return Optional.empty();
            }
            session.notifier.start();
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
        return drops.of(Objects.requireNonNull(mouse, "mouse"));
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
        int moved = 0;
        for (MousePacket packet = takeQueued(0); packet != null; packet = takeQueued(0)) {
            into.add(packet);
            moved++;
        }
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
        if (Thread.currentThread() != collector) {
            Threads.joinUninterruptibly(collector);
        }
        notifier.interrupt();
        if (Thread.currentThread() != notifier) {
            Threads.joinUninterruptibly(notifier, CLOSE_WAIT_MILLIS);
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
        MousePacket packet = queue.poll(timeoutNanos, TimeUnit.NANOSECONDS);
        if (packet == null) {
            checkOpen();
        }
        return packet;
    }

    /** The next per-axis event, waiting up to timeoutNanos (forever when negative); with perAxis held. */
    private MouseEvent nextEvent(long timeoutNanos) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutNanos;
        while (unfolded.isEmpty()) {
            long left = timeoutNanos < 0 ? -1 : Math.max(0, deadline - System.nanoTime());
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
        Sink sink = new Sink();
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
            for (MousePacket packet = listenerQueue.poll(-1, TimeUnit.NANOSECONDS); packet != null;
                    packet = listenerQueue.poll(-1, TimeUnit.NANOSECONDS)) {
                for (MouseListener listener : listeners) {
                    tell(listener, packet);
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

    /** Hands the packets of a collection to the queue and the listeners, each in one go. */
    private void handOver() {
        if (collected.isEmpty()) {
            return;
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
