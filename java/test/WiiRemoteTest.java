import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.Button;
import herd.input.Dot;
import herd.input.WiiRemote;
import herd.input.RemoteSlot;
import herd.input.RemoteState;

import java.util.ArrayList;
import java.util.Arrays;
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
 * herd.input.WiiRemote over simulated remotes: its reader thread, its snapshots, listeners,
 * rumble and the misuse it refuses. Every test ends with every remote closed and every
 * handle released.
 */
class WiiRemoteTest {
    /** How long a test waits for the reader thread at most before it counts as stuck. */
    private static final long PATIENCE_MS = 20_000;
    private static final float EPSILON = 1e-6f;
    // The virtual remote's default calibration: 0 g reads 0x80, +1 g reads 0x9A.
    private static final int ZERO_G = 0x80;
    private static final int ONE_G = 0x9A;

    private final List<WiiRemote> opened = new ArrayList<>();

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @AfterEach
    void closeTheRemotes() {
        opened.forEach(WiiRemote::close);
    }

    private WiiRemote open(RemoteSlot slot) {
        WiiRemote remote = WiiRemote.open(slot).orElseThrow(() -> new AssertionError("no " + slot + " remote"));
        opened.add(remote);
        return remote;
    }

    @Test
    void withoutARemoteOpenGivesNothingAndHoldsNothing() {
        VirtualDevices.addHidDevice(0x046D, 0xC52B);

        assertFalse(WiiRemote.open(RemoteSlot.FIRST).isPresent());
        assertFalse(WiiRemote.open(RemoteSlot.FIRST).isPresent(), "a failed open leaves the slot free");
        assertFalse(WiiRemote.open(RemoteSlot.SECOND).isPresent());
    }

    @Test
    void theStateShowsButtonsAccelerationAndBothDotsWithTheirSizes() throws Exception {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);
        long before = System.nanoTime();

        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A | VirtualDevices.BUTTON_HOME);
        VirtualDevices.setAcceleration(0, ONE_G, ZERO_G, 2 * ZERO_G - ONE_G);
        VirtualDevices.setDot(0, 0, 512, 384, 3);
        VirtualDevices.setDot(0, 1, 256, 768, 9);
        RemoteState state = RemoteWaits.awaitState(remote, s -> s.accelerationX() == 1.0f && s.accelerationZ() == -1.0f
                && s.pressed(Button.HOME) && s.secondDot().size() == 9);

        assertEquals(EnumSet.of(Button.A, Button.HOME), state.pressedButtons());
        assertEquals(0.0f, state.accelerationY(), EPSILON);
        assertEquals(new Dot(0.5f, 0.5f, 3), state.firstDot());
        assertEquals(new Dot(0.25f, 1.0f, 9), state.secondDot());
        assertTrue(state.firstDot().visible());
        assertTrue(state.nanoTime() - before > 0, "read after the change");

        VirtualDevices.hideDot(0, 1);
        state = RemoteWaits.awaitState(remote, s -> !s.secondDot().visible());
        assertEquals(Dot.UNSEEN_SIZE, state.secondDot().size());
        assertEquals(new Dot(0.5f, 0.5f, 3), state.firstDot(), "both dots come from one report");
    }

    @Test
    void listenersHearEachButtonChangeOnceInOrder() throws Exception {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);
        BlockingQueue<String> heard = new LinkedBlockingQueue<>();
        remote.addButtonListener((button, pressed, state) -> {
            assertEquals(pressed, state.pressed(button));
            heard.add(button + (pressed ? " down" : " up"));
        });

        int[] script = {VirtualDevices.BUTTON_A, VirtualDevices.BUTTON_A | VirtualDevices.BUTTON_B,
            VirtualDevices.BUTTON_B, 0, VirtualDevices.BUTTON_LEFT | VirtualDevices.BUTTON_TWO};
        for (int buttons : script) {
            VirtualDevices.setButtons(0, buttons);
            RemoteWaits.awaitState(remote, s -> toBits(s) == buttons);
        }

        List<String> expected = Arrays.asList("A down", "B down", "A up", "B up", "TWO down", "LEFT down");
        List<String> changes = new ArrayList<>();
        while (changes.size() < expected.size()) {
            String change = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
            assertTrue(change != null, "heard only " + changes);
            changes.add(change);
        }
        assertEquals(expected, changes);
        assertTrue(heard.isEmpty(), "nothing more: " + heard);
    }

    private static int toBits(RemoteState state) {
        int bits = 0;
        if (state.pressed(Button.A)) {
            bits |= VirtualDevices.BUTTON_A;
        }
        if (state.pressed(Button.B)) {
            bits |= VirtualDevices.BUTTON_B;
        }
        if (state.pressed(Button.TWO)) {
            bits |= VirtualDevices.BUTTON_TWO;
        }
        if (state.pressed(Button.LEFT)) {
            bits |= VirtualDevices.BUTTON_LEFT;
        }
        return bits;
    }

    @Test
    void readingTheStateNeverWaitsForTheRemote() throws Exception {
        VirtualDevices.addRemote(false);
        VirtualDevices.setDot(0, 0, 100, 200, 5);
        WiiRemote remote = open(RemoteSlot.FIRST);
        RemoteWaits.awaitState(remote, s -> s.firstDot().size() == 5 && s.accelerationZ() == 1.0f);
        CountDownLatch listening = new CountDownLatch(1);
        CountDownLatch letGo = new CountDownLatch(1);
        remote.addButtonListener((button, pressed, state) -> {
            listening.countDown();
            try {
                letGo.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });

        // A listener that blocks holds up no reading: the state goes on with the remote.
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_PLUS);
        listening.await();
        assertTrue(remote.state().pressed(Button.PLUS));
        VirtualDevices.setButtons(0, 0);
        RemoteWaits.awaitState(remote, s -> !s.pressed(Button.PLUS));

        // A silent remote: the reader's reads time out, and the state stays as it was.
        VirtualDevices.setSilent(0, true);
        RemoteWaits.awaitReads(2);
        RemoteState held = remote.state();
        RemoteWaits.awaitReads(20);
        assertSame(held, remote.state(), "the state is there while the remote says nothing");
        assertSame(held, remote.awaitChange(held, 0, TimeUnit.MILLISECONDS));

        letGo.countDown();
        VirtualDevices.setSilent(0, false);
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_MINUS);
        assertTrue(RemoteWaits.awaitState(remote, s -> s.pressed(Button.MINUS)).pressed(Button.MINUS), "reading again");
    }

    @Test
    void rumbleFromAnyThreadReachesTheRemoteAndCloseSwitchesItOff() throws Exception {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);

        Thread other = new Thread(() -> remote.rumble(true));
        other.start();
        other.join();
        RemoteWaits.awaitReads(2);
        assertTrue(VirtualDevices.rumbling(0));

        remote.close();
        assertFalse(VirtualDevices.rumbling(0));
    }

    @Test
    void bothRemotesAreReadAtOnceEachOnItsOwn() throws Exception {
        VirtualDevices.addRemote(false);
        VirtualDevices.addRemote(true);
        WiiRemote first = open(RemoteSlot.FIRST);
        WiiRemote second = open(RemoteSlot.SECOND);

        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_ONE);
        VirtualDevices.setButtons(1, VirtualDevices.BUTTON_TWO);

        assertEquals(EnumSet.of(Button.ONE), RemoteWaits.awaitState(first, s -> !s.pressedButtons().isEmpty()).pressedButtons());
        assertEquals(EnumSet.of(Button.TWO), RemoteWaits.awaitState(second, s -> !s.pressedButtons().isEmpty()).pressedButtons());
        assertEquals(RemoteSlot.SECOND, second.slot());
    }

    @Test
    void aSlotOpensOnceAtATimeAndAgainAfterClose() {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);

        assertThrows(IllegalStateException.class, () -> WiiRemote.open(RemoteSlot.FIRST));
        remote.close();
        open(RemoteSlot.FIRST);
    }

    @Test
    void aClosedRemoteRefusesUseAndClosesOnce() {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);

        remote.close();
        remote.close();

        assertThrows(IllegalStateException.class, remote::state);
        assertThrows(IllegalStateException.class, () -> remote.rumble(true));
        assertThrows(IllegalStateException.class, () -> remote.addButtonListener((b, p, s) -> { }));
        assertThrows(IllegalStateException.class,
                () -> remote.awaitChange(null, 1, TimeUnit.MILLISECONDS));
    }

    @Test
    void aListenerMayCloseItsRemote() throws Exception {
        VirtualDevices.addRemote(false);
        WiiRemote remote = open(RemoteSlot.FIRST);
        CountDownLatch closed = new CountDownLatch(1);
        remote.addButtonListener((button, pressed, state) -> {
            remote.close();
            closed.countDown();
        });

        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_HOME);
        closed.await();

        WiiRemote again = awaitReopen();
        again.close();
    }

    /** Opens the first slot once the remote closed by a listener has been released. */
    private WiiRemote awaitReopen() throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        while (true) {
            try {
                return open(RemoteSlot.FIRST);
            } catch (IllegalStateException stillOpen) {
                assertTrue(System.currentTimeMillis() < deadline, "the remote never closed");
                Thread.sleep(1);
            }
        }
    }
}
