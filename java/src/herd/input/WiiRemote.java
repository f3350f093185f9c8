package herd.input;

import java.util.Locale;
import java.util.Objects;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

/**
 * One Wii Remote, read by a thread of its own so that a frame loop never waits for it.
 *
 * <p>{@link #open(RemoteSlot)} sets the remote up and starts its reader thread, which takes
 * the remote's reports as they come (about 100 a second) and publishes each new reading as an
 * immutable {@link RemoteState}. {@link #state()} returns the latest one without waiting;
 * {@link #awaitChange(RemoteState, long, TimeUnit)} waits for a newer one; listeners hear of
 * every button change. Every method may be called from any thread: the reader thread is the
 * only one that calls the remote's native class, which allows one caller at a time.
 *
 * <p>While a {@code WiiRemote} is open, do not call {@link gesture.Handset} (for
 * {@link RemoteSlot#FIRST}) or {@link gesture.Handset2} (for {@link RemoteSlot#SECOND})
 * yourself.
 *
 * <pre>{@code
 * try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).orElse(null)) {
 *     if (remote != null) {
 *         remote.addButtonListener((button, pressed, state) -> {
 *             if (button == Button.B) {
 *                 remote.rumble(pressed);              // B held = rumble
 *             }
 *         });
 *         RemoteState state = remote.state();          // in each frame: never blocks
 *     }
 * }
 * }</pre>
 */
public final class WiiRemote implements AutoCloseable {
    /**
     * The shortest time between two reads. A read waits for the next report, so against a
     * real remote the reports set the pace; half the remote's report interval lets the reader
     * catch up on a backlog and never spins when reads return at once.
     */
    private static final long LEAST_READ_INTERVAL_NANOS = TimeUnit.MILLISECONDS.toNanos(5);
    private static final int READS_PER_ROUND = 4;

    private static final boolean[] OPEN_SLOTS = new boolean[RemoteSlot.values().length];

    private final RemoteSlot slot;
    private final HandsetNatives natives;
    private final CopyOnWriteArrayList<ButtonListener> listeners = new CopyOnWriteArrayList<>();
    private final Object published = new Object();
    private final Thread reader;
    private volatile RemoteState state = RemoteState.beforeAnyReport();
    private volatile boolean rumbleWanted;
    private volatile boolean closed;

    private WiiRemote(RemoteSlot slot) {
        this.slot = slot;
        this.natives = slot.natives();
        this.reader = new Thread(this::readUntilClosed, "herd-remote-" + slot.name().toLowerCase(Locale.ROOT));
        reader.setDaemon(true);
    }

    /**
     * Finds the remote of a slot, sets it up and starts reading it. Blocks for the set-up
     * (about a second at most).
     *
     * @param slot the first or the second remote the system lists
     * @return the open remote; empty when there is no such remote or it could not be set up
     * @throws IllegalStateException when a {@code WiiRemote} of this slot is open already
     * @throws UnsatisfiedLinkError when the native library of the slot cannot be loaded
     */
    public static Optional<WiiRemote> open(RemoteSlot slot) {
        Objects.requireNonNull(slot, "slot");
        claim(slot);
        boolean started = false;
        try {
            if (!slot.natives().init()) {
                slot.natives().disconnect();
                return Optional.empty();
            }
            WiiRemote remote = new WiiRemote(slot);
            remote.reader.start();
            started = true;
            return Optional.of(remote);
        } finally {
            if (!started) {
                release(slot);
            }
        }
    }

    /**
     * Which remote this is.
     *
     * @return the slot it was opened for
     */
    public RemoteSlot slot() {
        return slot;
    }

    /**
     * The latest reading. Never blocks and never waits for the remote: it returns what the
     * reader thread published last, which a silent remote leaves as it was.
     *
     * @return the reading; {@link RemoteState#nanoTime()} 0 before the first report
     * @throws IllegalStateException after {@link #close()}
     */
    public RemoteState state() {
        checkOpen();
        return state;
    }

    /**
     * Waits until the reading differs from one seen before.
     *
     * @param seen a reading this caller has seen, for example the last {@link #state()}
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return the first reading other than {@code seen}; {@code seen} itself when none came in
     *         time or the remote was closed meanwhile
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException when called after {@link #close()}
     */
    public RemoteState awaitChange(RemoteState seen, long timeout, TimeUnit unit) throws InterruptedException {
        checkOpen();
        long deadline = System.nanoTime() + unit.toNanos(timeout);
        synchronized (published) {
            while (state == seen && !closed) {
                long left = deadline - System.nanoTime();
                if (left <= 0) {
                    break;
                }
                TimeUnit.NANOSECONDS.timedWait(published, left);
            }
            return state;
        }
    }

    /**
     * Switches the rumble motor on or off. Returns at once; the reader thread sends the
     * setting before its next read. {@link #close()} switches it off.
     *
     * @param on true for on
     * @throws IllegalStateException after {@link #close()}
     */
    public void rumble(boolean on) {
        checkOpen();
        rumbleWanted = on;
        LockSupport.unpark(reader);
    }

    /**
     * Adds a listener for button changes, called on the reader thread.
     *
     * @param listener the listener
     * @throws IllegalStateException after {@link #close()}
     */
    public void addButtonListener(ButtonListener listener) {
        Objects.requireNonNull(listener, "listener");
        checkOpen();
        listeners.add(listener);
    }

    /**
     * Removes a listener added before; does nothing for one that was not added.
     *
     * @param listener the listener
     */
    public void removeButtonListener(ButtonListener listener) {
        listeners.remove(listener);
    }

    /**
     * Stops reading, switches rumble off and closes the remote. Returns once it is closed
     * (the reader finishes the read it is in, 50 ms at most), except when called by a listener:
     * then the remote closes once the listener returns. Closing again does nothing.
     */
    @Override
    public void close() {
        if (closed) {
            return;
        }
        closed = true;
        LockSupport.unpark(reader);
        if (Thread.currentThread() == reader) {
            return;
        }
        Threads.joinUninterruptibly(reader);
    }

    private void checkOpen() {
        if (closed) {
            throw new IllegalStateException("the " + slot.name().toLowerCase(Locale.ROOT)
                    + " remote is closed");
        }
    }

    private void readUntilClosed() {
        boolean rumbling = false;
        try {
            long lastRead = System.nanoTime() - LEAST_READ_INTERVAL_NANOS;
            for (int read = 0; !closed; read = (read + 1) % READS_PER_ROUND) {
                lastRead = waitForNextRead(lastRead);
                if (closed) {
                    break;
                }
                boolean wanted = rumbleWanted;
                if (wanted != rumbling) {
                    natives.vibrate(wanted);
                    rumbling = wanted;
                }
                publish(readOneReport(read));
            }
        } finally {
            if (rumbling) {
                natives.vibrate(false);
            }
            natives.disconnect();
            synchronized (published) {
                published.notifyAll();
            }
            release(slot);
        }
    }

    private long waitForNextRead(long lastRead) {
        long due = lastRead + LEAST_READ_INTERVAL_NANOS;
        for (long now = System.nanoTime(); now - due < 0 && !closed; now = System.nanoTime()) {
            LockSupport.parkNanos(this, due - now);
        }
        return System.nanoTime();
    }

    /** Reads one report through the getter whose turn it is, with the buttons it carries. */
    private RemoteState readOneReport(int read) {
        RemoteState last = state;
        RemoteState next;
        if (read < 3) {
            float g = read == 0 ? natives.x() : read == 1 ? natives.y() : natives.z();
            next = last.withAcceleration(read, g);
        } else {
            float firstX = natives.ir1x();
            next = last.withDots(new Dot(firstX, natives.ir1y(), natives.ir1s()),
                    new Dot(natives.ir2x(), natives.ir2y(), natives.ir2s()));
        }
        return next.withButtons(natives.buttons(), System.nanoTime());
    }

    private void publish(RemoteState next) {
        RemoteState last = state;
        if (next.sameReading(last)) {
            return;
        }
        synchronized (published) {
            state = next;
            published.notifyAll();
        }
        int changed = last.buttonBits() ^ next.buttonBits();
        if (changed == 0) {
            return;
        }
        for (Button button : Button.values()) {
            if ((changed & button.bit()) != 0) {
                tell(button, next.pressed(button), next);
            }
        }
    }

    private void tell(Button button, boolean pressed, RemoteState next) {
        for (ButtonListener listener : listeners) {
            try {
                listener.buttonChanged(button, pressed, next);
            } catch (RuntimeException failure) {
                Threads.reportListenerFailure(failure);
            }
        }
    }

    private static void claim(RemoteSlot slot) {
        synchronized (OPEN_SLOTS) {
            if (OPEN_SLOTS[slot.ordinal()]) {
                throw new IllegalStateException("the " + slot.name().toLowerCase(Locale.ROOT)
                        + " remote is open already");
            }
            OPEN_SLOTS[slot.ordinal()] = true;
        }
    }

    private static void release(RemoteSlot slot) {
        synchronized (OPEN_SLOTS) {
            OPEN_SLOTS[slot.ordinal()] = false;
        }
    }
}
