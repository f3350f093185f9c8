import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;
import herd.input.Button;
import herd.input.ClassicButton;
import herd.input.ClassicController;
import herd.input.Dot;
import herd.input.ExtensionKind;
import herd.input.FoundRemote;
import herd.input.MotionPlus;
import herd.input.Nunchuk;
import herd.input.RemoteListener;
import herd.input.RemotePresenceListener;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import herd.input.RemoteWatcher;
import herd.input.WiiRemote;
import herd.input.testing.VirtualRemote;
import herd.input.testing.VirtualWorld;

import java.time.Duration;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * herd.input's remotes over the virtual herdinput and its core: every value of a state from
 * one report, four dots, the extensions plugged in and pulled out, the battery, remotes that
 * come and go while the program runs, and the listener and lifetime rules.
 */
class WiiRemoteCoreTest {
    private static final long PATIENCE_MS = RemoteWaits.PATIENCE_MS;
    private static final float EPSILON = 1e-6f;
    /** A Nunchuk's stick reads in 8 bits, a Classic Controller's in 6 (left) and 5 (right). */
    private static final float STICK_EPSILON = 0.02f;
    private static final float CLASSIC_STICK_EPSILON = 0.07f;

    private final List<AutoCloseable> opened = new ArrayList<>();

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @AfterEach
    void closeEverything() throws Exception {
        for (AutoCloseable each : opened) {
            each.close();
        }
    }

    private WiiRemote open(RemoteSlot slot) {
        WiiRemote remote = WiiRemote.open(slot).orElseThrow(() -> new AssertionError("no " + slot + " remote"));
        opened.add(remote);
        return remote;
    }

    @Test
    void everyValueOfAStateComesFromOneReport() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        RemoteWaits.awaitState(remote, RemoteState::hasData);

        // Each tilt changes all three axes at once: a state never mixes two tilts.
        for (int flip = 1; flip <= 20; flip++) {
            float x = flip % 2 == 0 ? 1f : -1f;
            virtual.accelerate(x, -x, 2 * x);
            RemoteState tilted = RemoteWaits.awaitState(remote, s -> s.accelerationX() == x);
            assertEquals(-x, tilted.accelerationY(), 0.05f, "Y of the same report, flip " + flip);
            assertEquals(2 * x, tilted.accelerationZ(), 0.05f, "Z of the same report, flip " + flip);
        }
        RemoteState state = remote.state();
        RemoteState next = remote.awaitChange(state, PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertTrue(next.sequence() > state.sequence(), "a state per report: " + state.sequence() + ", " + next.sequence());
    }

    @Test
    void heldReportsPauseTheReadingThreadAndTheRemoteStays() throws Exception {
        VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        RemoteWaits.awaitState(remote, RemoteState::hasData);

        VirtualWorld.delayRemoteReports(true);
        RemoteState held;
        try {
            // A read under way when the hold began may still bring one more state.
            held = remote.awaitChange(remote.state(), 20, TimeUnit.MILLISECONDS);
            Thread.sleep(200);
            assertEquals(held.sequence(), remote.state().sequence(), "no state while the reports are held");
            assertTrue(remote.connected(), "a remote whose reports are held stays connected");
        } finally {
            VirtualWorld.delayRemoteReports(false);
        }
        RemoteState next = remote.awaitChange(held, PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertTrue(next.sequence() > held.sequence(), "states again once released: " + next.sequence());
    }

    @Test
    void untilTheFirstDataReportNoStateShowsAValue() throws Exception {
        VirtualWorld.plugRemote().press(Button.A);
        FoundRemote found = WiiRemote.list().get(0);
        VirtualWorld.delayRemoteReports(true);
        WiiRemote remote = WiiRemote.open(found).get();
        opened.add(remote);
        RemoteState before = remote.state();
        VirtualWorld.delayRemoteReports(false);

        assertFalse(before.hasData());
        assertTrue(Float.isNaN(before.accelerationX()) && Float.isNaN(before.accelerationZ()), before.toString());
        assertTrue(before.pressedButtons().isEmpty());
        RemoteState first = RemoteWaits.awaitState(remote, s -> s.hasData() || !Float.isNaN(s.accelerationZ()));
        assertTrue(first.hasData(), "acceleration only with the data report's buttons: " + first);
        // Before the set-up chose its reporting mode the remote sends its buttons alone.
        RemoteState pressed = RemoteWaits.awaitState(remote, s -> !Float.isNaN(s.accelerationZ()));
        assertTrue(pressed.pressed(Button.A), pressed.toString());
        assertEquals(1f, pressed.accelerationZ(), 0.05f);
    }

    @Test
    void allFourDotsWithTheirSizesAndWithoutThemWhileANunchukIsIn() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        int[][] dots = {{100, 200, 3}, {900, 100, 5}, {512, 384, 7}, {0, 767, 1}};
        for (int i = 0; i < dots.length; i++) {
            virtual.showDot(i, dots[i][0], dots[i][1], dots[i][2]);
        }

        RemoteState seen = RemoteWaits.awaitState(remote, s -> s.dots().stream().allMatch(Dot::visible));
        for (int i = 0; i < dots.length; i++) {
            assertEquals(new Dot(dots[i][0] / 1024f, dots[i][1] / 768f, dots[i][2]), seen.dot(i), "dot " + i);
        }
        assertEquals(seen.dot(0), seen.firstDot());
        assertEquals(seen.dot(1), seen.secondDot());

        virtual.plugNunchuk();
        RemoteState basic = RemoteWaits.awaitState(remote, s -> s.nunchuk().isPresent() && s.dot(3).visible());
        assertEquals(Dot.NO_SIZE, basic.dot(3).size(), "the camera's basic mode has no sizes");
        assertEquals(dots[3][1] / 768f, basic.dot(3).y(), EPSILON);
    }

    @Test
    void aNunchukPluggedInMovedAndPulledOut() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        RemoteWaits.awaitState(remote, RemoteState::hasData);

        virtual.plugNunchuk();
        virtual.moveNunchukStick(0.5f, -1f);
        virtual.holdNunchukButtons(false, true);
        virtual.accelerateNunchuk(0f, 1f, 0f);
        RemoteState state = RemoteWaits.awaitState(remote,
                s -> s.nunchuk().map(n -> n.z() && n.stick().y() < -0.9f && n.accelerationY() > 0.9f).orElse(false));

        assertEquals(ExtensionKind.NUNCHUK, state.extension());
        Nunchuk nunchuk = state.nunchuk().get();
        assertEquals(0.5f, nunchuk.stick().x(), STICK_EPSILON);
        assertFalse(nunchuk.c());
        assertEquals(0f, nunchuk.accelerationX(), 0.05f);
        assertFalse(state.classicController().isPresent());

        virtual.unplugExtension();
        RemoteState without = RemoteWaits.awaitState(remote, s -> s.extension() == ExtensionKind.NONE);
        assertFalse(without.nunchuk().isPresent());
    }

    @Test
    void aClassicControllerProWithSticksTriggersAndButtons() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        virtual.plugClassicControllerPro();
        virtual.moveClassicSticks(-1f, 0f, 0.5f, 1f);
        virtual.holdClassicButtons(VirtualDevices.CLASSIC_A | VirtualDevices.CLASSIC_ZL | VirtualDevices.CLASSIC_RIGHT);

        RemoteState state = RemoteWaits.awaitState(remote,
                s -> s.classicController().map(c -> c.pressed(ClassicButton.A)).orElse(false));

        assertEquals(ExtensionKind.CLASSIC_CONTROLLER_PRO, state.extension());
        ClassicController classic = state.classicController().get();
        assertTrue(classic.pro());
        assertEquals(EnumSet.of(ClassicButton.A, ClassicButton.ZL, ClassicButton.RIGHT), classic.pressedButtons());
        assertEquals(-1f, classic.leftStick().x(), CLASSIC_STICK_EPSILON);
        assertEquals(0f, classic.leftStick().y(), CLASSIC_STICK_EPSILON);
        assertEquals(0.5f, classic.rightStick().x(), CLASSIC_STICK_EPSILON);
        assertEquals(1f, classic.rightStick().y(), CLASSIC_STICK_EPSILON);
    }

    @Test
    void aMotionPlusTurningAndTheBatteryAsTheStatusReportGivesIt() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        virtual.setBattery(0x33, true);
        WiiRemote remote = open(RemoteSlot.FIRST);
        RemoteState battery = RemoteWaits.awaitState(remote, s -> !Float.isNaN(s.batteryLevel()));
        assertEquals(0x33 / 255f, battery.batteryLevel(), EPSILON);
        assertTrue(battery.batteryLow());

        virtual.plugMotionPlus();
        virtual.rotate(90f, -1000f, 0f);
        RemoteState turning = RemoteWaits.awaitState(remote,
                s -> s.motionPlus().map(m -> m.yawRate() > 80f).orElse(false));

        MotionPlus motion = turning.motionPlus().get();
        assertEquals(ExtensionKind.MOTION_PLUS, turning.extension());
        assertEquals(90f, motion.yawRate(), 5f);
        assertEquals(-1000f, motion.rollRate(), 50f);
        assertTrue(motion.yawSlow());
        assertFalse(motion.rollSlow(), "beyond 440 degrees per second the fast range");
    }

    @Test
    void remotesComeAndGoWhileOpenAndWatched() throws Exception {
        BlockingQueue<String> heard = new LinkedBlockingQueue<>();
        RemoteWatcher watcher = RemoteWatcher.start(new RemotePresenceListener() {
            @Override
            public void remoteArrived(FoundRemote remote) {
                heard.add("+" + remote.path());
            }

            @Override
            public void remoteLeft(FoundRemote remote) {
                heard.add("-" + remote.path());
            }
        });
        opened.add(watcher);
        assertEquals(0, watcher.remotes().size());

        VirtualWorld.plugRemote();
        VirtualRemote second = VirtualWorld.plugRemote();
        String first = take(heard).substring(1);
        String secondPath = take(heard).substring(1);
        assertEquals(2, WiiRemote.list().size());

        WiiRemote remote = WiiRemote.open(WiiRemote.list().get(1)).get();
        opened.add(remote);
        assertEquals(secondPath, remote.found().get().path());
        assertThrows(IllegalStateException.class, () -> WiiRemote.open(RemoteSlot.SECOND), "open already");
        BlockingQueue<RemoteState> gone = new LinkedBlockingQueue<>();
        remote.addListener(new RemoteListener() {
            @Override
            public void disconnected(RemoteState last) {
                gone.add(last);
            }
        });
        RemoteWaits.awaitState(remote, RemoteState::hasData);

        second.unplug();

        RemoteState last = RemoteWaits.awaitState(remote, s -> !s.connected());
        assertFalse(remote.connected());
        assertEquals(last, gone.poll(PATIENCE_MS, TimeUnit.MILLISECONDS));
        assertEquals("-" + secondPath, take(heard));
        assertEquals(1, WiiRemote.list().size());
        assertEquals(first, WiiRemote.list().get(0).path());
    }

    private static String take(BlockingQueue<String> heard) throws InterruptedException {
        String next = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertNotNull(next, "nothing more came");
        return next;
    }

    @Test
    void playersLightTheirLedsAndRumbleReachesTheRemote() throws Exception {
        VirtualWorld.plugRemote();
        VirtualRemote second = VirtualWorld.plugRemote();
        WiiRemote one = open(RemoteSlot.SECOND);
        WiiRemote two = open(RemoteSlot.FIRST);

        assertEquals(0b0001, RemoteWaits.awaitState(one, s -> s.leds() != 0).leds(), "the first opened is player 1");
        assertEquals(0b0010, RemoteWaits.awaitState(two, s -> s.leds() != 0).leds());
        one.setLeds(0b1001);
        assertEquals(0b1001, RemoteWaits.awaitState(one, s -> s.leds() == 0b1001).leds());

        one.rumble(true);
        RemoteWaits.awaitState(one, RemoteState::rumbling);
        assertTrue(second.rumbling());
        one.close();
        assertFalse(second.rumbling(), "close switches it off");
    }

    @Test
    void aListenerThatThrowsIsReportedAndDeliveryGoesOn() throws Exception {
        BlockingQueue<Throwable> reported = new LinkedBlockingQueue<>();
        Thread.UncaughtExceptionHandler previous = Thread.getDefaultUncaughtExceptionHandler();
        Thread.setDefaultUncaughtExceptionHandler((thread, failure) -> reported.add(failure));
        try {
            VirtualRemote virtual = VirtualWorld.plugRemote();
            WiiRemote remote = open(RemoteSlot.FIRST);
            BlockingQueue<String> heard = new LinkedBlockingQueue<>();
            remote.addButtonListener((button, pressed, state) -> {
                heard.add(button + (pressed ? " down" : " up"));
                throw new StackOverflowError("a listener's Error");
            });

            for (Button button : new Button[] {Button.A, Button.B}) {
                virtual.press(button);
                assertEquals(button + " down", take(heard));
                virtual.release(button);
                assertEquals(button + " up", take(heard));
            }
            for (int i = 0; i < 4; i++) {
                assertTrue(reported.poll(PATIENCE_MS, TimeUnit.MILLISECONDS) instanceof StackOverflowError);
            }
            assertTrue(remote.connected());
        } finally {
            Thread.setDefaultUncaughtExceptionHandler(previous);
        }
    }

    @Test
    void closeReturnsInItsBoundWhileAListenerWaitsForTheClosingThread() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = open(RemoteSlot.FIRST);
        Object heldByTheCloser = new Object();
        CountDownLatch listening = new CountDownLatch(1);
        remote.addButtonListener((button, pressed, state) -> {
            listening.countDown();
            synchronized (heldByTheCloser) {
                state.toString();
            }
        });

        synchronized (heldByTheCloser) {
            virtual.press(Button.HOME);
            listening.await();
            assertTimeoutPreemptively(Duration.ofMillis(WiiRemote.CLOSE_WAIT_MILLIS + PATIENCE_MS), remote::close);
        }
        assertTrue(WiiRemote.open(RemoteSlot.FIRST).map(again -> {
            again.close();
            return true;
        }).orElse(false), "open again at once");
    }
}
