package herd.input;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Objects;
import java.util.Optional;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * One Wii Remote, read by a thread of its own so that a frame loop never waits for it.
 *
 * <p>{@link #list()} tells the remotes present, {@link #open(FoundRemote)} opens any of them and
 * {@link RemoteWatcher} tells of remotes that arrive and leave; {@link #open(RemoteSlot)} opens
 * the first or second one listed. An open remote's reading thread, a native one of the library
 * {@code herdinput} named {@code herd-remote-}<i>player</i>, waits for each report (about 100 a
 * second) and keeps the remote's state after it, with the 255 before it, for Java to take: every
 * value of one state from one report, with its arrival time. {@link #state()} returns the newest
 * without waiting, as an immutable {@link RemoteState} made once per report it shows;
 * {@link #awaitChange(RemoteState, long, TimeUnit)} waits for a newer one; listeners
 * ({@link RemoteListener}, {@link ButtonListener}) hear of each state on a Java thread of the
 * remote's own ({@code herd-remote-}<i>player</i>{@code -listeners}), which takes them in
 * batches, so a listener that falls behind by up to 256 reports misses none. When the remote
 * goes (switched off, out of range), the last state says so ({@link RemoteState#connected()}
 * false), listeners are told and the reading ends. Every method may be called from any thread.
 *
 * <p>Each open remote lights the LED of its player number: the first one opened LED 1, the
 * second LED 2, and so on (a number freed by {@link #close()} is given again); {@link #setLeds}
 * changes that. {@link #close()}, and the JVM's exit for a remote still open, switch rumble off
 * and set the remote back to reporting buttons only.
 *
 * <p>Where {@code herdinput} cannot load or serves no remotes (a native tree of an older
 * version chosen with {@code herd.library.dir}, say), {@link #open(RemoteSlot)} reads through
 * the fixed classes {@link gesture.Handset} ({@link RemoteSlot#FIRST}) and
 * {@link gesture.Handset2} ({@link RemoteSlot#SECOND}) as version 1.0 did (see
 * {@link RemoteState}), and {@link #list()}, {@link #open(FoundRemote)} and
 * {@link RemoteWatcher#start} throw {@link UnsatisfiedLinkError}. While such a remote is open,
 * do not call its class yourself.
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
 *         state.nunchuk().ifPresent(nunchuk -> steer(nunchuk.stick().x()));
 *     }
 * }
 * }</pre>
 */
public final class WiiRemote implements AutoCloseable {
    /**
     * How long {@link #close()} waits at most for a listener that is running to return, in
     * milliseconds.
     */
    public static final long CLOSE_WAIT_MILLIS = 1000;
    /**
     * How long a read waits for a report at most, in milliseconds: a {@link #rumble} or
     * {@link #setLeds} reaches the remote before the next read, so within one report or this
     * time.
     */
    public static final long SETTING_DELAY_MILLIS = 20;

    private static final int ALL_LEDS = 0x0F;
    private static final int LEDS_PER_REMOTE = 4;

    private final String key;
    private final String description;
    private final RemoteSlot slot;
    private final FoundRemote found;
    private final int player;
    private final RemoteFeed feed;
    private final RemoteNotifier notifier;
    private final AtomicBoolean closed = new AtomicBoolean();

    private WiiRemote(String key, String description, RemoteSlot slot, FoundRemote found, int player,
            RemoteFeed feed) {
        this.key = key;
        this.description = description;
        this.slot = slot;
        this.found = found;
        this.player = player;
        this.feed = feed;
        notifier = new RemoteNotifier(readerName(player) + "-listeners", feed, this::letGoOnceGone);
    }

    /** The name of a remote's reading thread, which the system's tools show too. */
    static String readerName(int player) {
        return "herd-remote-" + player;
    }

    /**
     * The Wii Remotes present: devices of a Wii Remote's (or Wii Remote Plus's) vendor and
     * product that answer, in the system's order, those this JVM has open included. Blocks while
     * each remote not open here is asked for its status (a few milliseconds each).
     *
     * @return an unmodifiable list, empty when there is none
     * @throws UnsatisfiedLinkError when {@code herdinput} cannot load or serves no remotes
     */
    public static List<FoundRemote> list() {
        return found(RemoteCore.list());
    }

    static List<FoundRemote> found(String[] paths) {
        List<FoundRemote> remotes = new ArrayList<>(paths.length);
        for (String path : paths) {
            remotes.add(new FoundRemote(path));
        }
        return Collections.unmodifiableList(remotes);
    }

    /**
     * Opens a remote that {@link #list()} or a {@link RemoteWatcher} found, and starts reading
     * it. Returns once the remote is open; its set-up (calibration, reporting mode, camera) goes
     * on meanwhile, and the first state with {@link RemoteState#hasData()} follows its first data
     * report.
     *
     * @param remote the remote
     * @return the open remote; empty when it has gone or cannot be opened
     * @throws IllegalStateException when a {@code WiiRemote} of this remote is open already
     * @throws UnsatisfiedLinkError when {@code herdinput} cannot load or serves no remotes
     */
    public static Optional<WiiRemote> open(FoundRemote remote) {
        Objects.requireNonNull(remote, "remote");
        return openThrough(RemoteCore.require(), remote, null);
    }

    /**
     * Opens the first or second remote the system lists and starts reading it; through the
     * fixed classes where {@code herdinput} serves no remotes (then it blocks for the set-up,
     * about a second at most).
     *
     * @param slot the first or the second remote the system lists
     * @return the open remote; empty when there is no such remote or it could not be opened
     * @throws IllegalStateException when a {@code WiiRemote} of this remote is open already
     * @throws UnsatisfiedLinkError when neither {@code herdinput} nor the slot's fixed library
     *         can be loaded
     */
    public static Optional<WiiRemote> open(RemoteSlot slot) {
        Objects.requireNonNull(slot, "slot");
        String[] paths = RemoteCore.listOrNull();
        if (paths == null) {
            return openThroughHandset(slot);
        }
        if (paths.length <= slot.ordinal()) {
            return Optional.empty();
        }
        return openThrough(RemoteCore.calls(), new FoundRemote(paths[slot.ordinal()]), slot);
    }

    /** Opens a remote through the given calls: herdinput's, or a stand-in's in tests. */
    static Optional<WiiRemote> openThrough(RemoteCalls calls, FoundRemote remote, RemoteSlot slot) {
        String description = "the remote " + remote.path();
        int player = OpenRemotes.claim(remote.path(), description);
        WiiRemote opened = null;
        try {
            long handle = calls.open(remote.path(), readerName(player));
            if (handle == 0) {
                return Optional.empty();
            }
            opened = new WiiRemote(remote.path(), description, slot, remote, player, new CoreFeed(calls, handle));
            opened.start();
            return Optional.of(opened);
        } finally {
            if (opened == null) {
                OpenRemotes.release(remote.path(), null);
            }
        }
    }

    private static Optional<WiiRemote> openThroughHandset(RemoteSlot slot) {
        String description = "the " + slot.name().toLowerCase(Locale.ROOT) + " remote";
        int player = OpenRemotes.claim(slot.name(), description);
        WiiRemote opened = null;
        try {
            if (!slot.natives().init()) {
                slot.natives().disconnect();
                return Optional.empty();
            }
            HandsetFeed feed = new HandsetFeed(new HandsetLink(slot.natives()), readerName(player));
            opened = new WiiRemote(slot.name(), description, slot, null, player, feed);
            feed.start();
            opened.start();
            return Optional.of(opened);
        } finally {
            if (opened == null) {
                OpenRemotes.release(slot.name(), null);
            }
        }
    }

    private void start() {
        OpenRemotes.opened(this);
        feed.setLeds(ledsOfPlayer(player));
        notifier.start();
    }

    /**
     * Which slot the remote was opened for.
     *
     * @return the slot given to {@link #open(RemoteSlot)}; null for a remote opened through
     *         {@link #open(FoundRemote)}
     */
    public RemoteSlot slot() {
        return slot;
    }

    /**
     * The remote as the system lists it.
     *
     * @return the remote; empty through the fixed classes, which do not tell
     */
    public Optional<FoundRemote> found() {
        return Optional.ofNullable(found);
    }

    /**
     * The remote's player number: 1 for the first remote opened, 2 for the second, the lowest
     * number no open remote has.
     *
     * @return the number, from 1
     */
    public int player() {
        return player;
    }

    /**
     * Whether this is a Wii Remote Plus (the one with a MotionPlus inside), as its first report
     * tells.
     *
     * @return true for the Plus; false before the first report and through the fixed classes
     */
    public boolean plus() {
        return feed.newest().fromRemotePlus();
    }

    /**
     * The newest reading. Never blocks and never waits for the remote: it returns what the
     * reading thread kept last, which a silent remote leaves as it was; the same object until a
     * newer report came.
     *
     * @return the reading; before the first report one with {@link RemoteState#hasData()} false
     *         and {@link RemoteState#nanoTime()} 0; once the remote has gone its last one, with
     *         {@link RemoteState#connected()} false
     * @throws IllegalStateException after {@link #close()}
     */
    public RemoteState state() {
        checkOpen();
        return feed.newest();
    }

    /**
     * Whether the remote is still there: false once it has gone (switched off, out of range,
     * unplugged); it does not come back on this object, open it again once it is listed again.
     *
     * @return true until the remote has gone; false after {@link #close()} too
     */
    public boolean connected() {
        return !closed.get() && feed.newest().connected();
    }

    /**
     * Waits until the reading differs from one seen before.
     *
     * @param seen a reading this caller has seen, for example the last {@link #state()}
     * @param timeout how long to wait at most
     * @param unit the unit of {@code timeout}
     * @return the first reading other than {@code seen}; {@code seen} itself when none came in
     *         time, the remote has gone or it was closed meanwhile
     * @throws InterruptedException when the waiting thread is interrupted
     * @throws IllegalStateException when called after {@link #close()}
     */
    public RemoteState awaitChange(RemoteState seen, long timeout, TimeUnit unit) throws InterruptedException {
        checkOpen();
        RemoteState next = feed.awaitOther(seen, unit.toNanos(timeout));
        return closed.get() ? seen : next;
    }

    /**
     * Switches the rumble motor on or off. Returns at once; the reading thread sends the
     * setting before its next read ({@value #SETTING_DELAY_MILLIS} ms at most). {@link #close()}
     * switches it off.
     *
     * @param on true for on
     * @throws IllegalStateException after {@link #close()}
     */
    public void rumble(boolean on) {
        checkOpen();
        feed.setRumble(on);
    }

    /**
     * Lights the player LEDs. Returns at once; the reading thread sends the setting before its
     * next read ({@value #SETTING_DELAY_MILLIS} ms at most); {@link RemoteState#leds()} shows
     * it once the remote took it. Through the fixed classes this does nothing.
     *
     * @param leds LEDs 1 to 4 in bits 0 to 3 ({@code 0b0001} LED 1 alone, {@code 0b1001} LEDs 1
     *        and 4)
     * @throws IllegalArgumentException for other bits
     * @throws IllegalStateException after {@link #close()}
     */
    public void setLeds(int leds) {
        if ((leds & ~ALL_LEDS) != 0) {
            throw new IllegalArgumentException("LEDs 1-4 are bits 0-3, not 0x" + Integer.toHexString(leds));
        }
        checkOpen();
        feed.setLeds(leds);
    }

    /**
     * The LEDs a remote opened as a player lights: LED n alone for players 1 to 4, from the
     * fifth on the player's number in binary (LED 1 the lowest bit).
     *
     * @param player the player number, from 1
     * @return LEDs 1 to 4 in bits 0 to 3
     */
    public static int ledsOfPlayer(int player) {
        if (player < 1) {
            throw new IllegalArgumentException("players count from 1, not " + player);
        }
        return player <= LEDS_PER_REMOTE ? 1 << (player - 1) : player & ALL_LEDS;
    }

    /**
     * Adds a listener, called on the remote's listener thread for what is read from now on.
     *
     * @param listener the listener
     * @throws IllegalStateException after {@link #close()}
     */
    public void addListener(RemoteListener listener) {
        Objects.requireNonNull(listener, "listener");
        checkOpen();
        notifier.add(listener);
    }

    /**
     * Removes a listener added before; does nothing for one that was not added.
     *
     * @param listener the listener
     */
    public void removeListener(RemoteListener listener) {
        notifier.remove(listener);
    }

    /**
     * Adds a listener for button changes, called on the remote's listener thread.
     *
     * @param listener the listener
     * @throws IllegalStateException after {@link #close()}
     */
    public void addButtonListener(ButtonListener listener) {
        Objects.requireNonNull(listener, "listener");
        checkOpen();
        notifier.add(new ButtonListenerAdapter(listener));
    }

    /**
     * Removes a listener added before; does nothing for one that was not added.
     *
     * @param listener the listener
     */
    public void removeButtonListener(ButtonListener listener) {
        notifier.remove(new ButtonListenerAdapter(listener));
    }

    /**
     * Stops reading, switches rumble off, sets the remote back to reporting buttons only and
     * closes it. Returns once it is closed (through {@code herdinput} within about 20 ms, through
     * the fixed classes within 50 ms) and the listener thread has stopped, or {@value #CLOSE_WAIT_MILLIS} ms
     * later when a listener is still running (it is interrupted, and no listener is called
     * afterwards). A listener may close its own remote. Closing again does nothing; the remote
     * may be opened again once this call has returned.
     */
    @Override
    public void close() {
        if (!closed.compareAndSet(false, true)) {
            return;
        }
        feed.close();
        notifier.close(CLOSE_WAIT_MILLIS);
        feed.release(System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(CLOSE_WAIT_MILLIS));
        OpenRemotes.release(key, this);
    }

    /**
     * The JVM exits: rumble off and buttons-only reporting (the native close does both at once;
     * through the fixed classes the reader does them as it ends).
     */
    void letGoAtExit() {
        closed.set(true);
        feed.close();
    }

    /** Waits for the reading to end at most until the deadline, on {@link System#nanoTime()}'s clock. */
    void awaitReaderUntil(long deadlineNanos) {
        feed.release(deadlineNanos);
    }

    /** The remote has gone (or the JVM's exit closed it): its handle and its path are let go. */
    private void letGoOnceGone() {
        feed.release(System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(CLOSE_WAIT_MILLIS));
        OpenRemotes.release(key, this);
    }

    private void checkOpen() {
        if (closed.get()) {
            throw new IllegalStateException(description + " is closed");
        }
    }

    /** A button listener among the remote's listeners, equal to another of the same listener. */
    private static final class ButtonListenerAdapter implements RemoteListener {
        private final ButtonListener listener;

        ButtonListenerAdapter(ButtonListener listener) {
            this.listener = listener;
        }

        @Override
        public void buttonChanged(Button button, boolean pressed, RemoteState state) {
            listener.buttonChanged(button, pressed, state);
        }

        @Override
        public boolean equals(Object other) {
            return other instanceof ButtonListenerAdapter && ((ButtonListenerAdapter) other).listener == listener;
        }

        @Override
        public int hashCode() {
            return System.identityHashCode(listener);
        }
    }
}
