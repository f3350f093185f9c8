import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.Button;
import herd.input.Dot;
import herd.input.Mouse;
import herd.input.MousePacket;
import herd.input.MouseSession;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import herd.input.WiiRemote;
import herd.input.testing.VirtualMouse;
import herd.input.testing.VirtualRemote;
import herd.input.testing.VirtualWorld;

import java.util.ArrayList;
import java.util.EnumSet;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * herd.input.testing as a user's test drives it: what its remotes and mice do reaches
 * WiiRemote and MouseSession, and its faults look to them as the real ones do. It acts on the
 * same world as gesture.VirtualDevices, which the extension checks after each test.
 */
class VirtualWorldTest {
    private static final float EPSILON = 1e-6f;

    private final List<AutoCloseable> opened = new ArrayList<>();

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @AfterEach
    void closeEverything() throws Exception {
        for (AutoCloseable each : opened) {
            each.close();
        }
    }

    private WiiRemote openFirstRemote() {
        WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).orElseThrow(() -> new AssertionError("no remote"));
        opened.add(remote);
        return remote;
    }

    private MouseSession openMice() {
        MouseSession session = MouseSession.open().orElseThrow(() -> new AssertionError("no mice"));
        opened.add(session);
        return session;
    }

    private static MousePacket nextPacket(MouseSession session) throws InterruptedException {
        return session.pollPacket(RemoteWaits.PATIENCE_MS, TimeUnit.MILLISECONDS).orElseThrow(() -> new AssertionError("no packet"));
    }

    @Test
    void everyButtonPressedAndReleasedReachesTheRemoteAlone() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();
        for (Button button : Button.values()) {
            virtual.press(button);
            assertEquals(EnumSet.of(button), RemoteWaits.awaitState(remote, s -> s.pressed(button)).pressedButtons());
            virtual.release(button);
            assertTrue(RemoteWaits.awaitState(remote, s -> !s.pressed(button)).pressedButtons().isEmpty());
        }
    }

    @Test
    void heldButtonsStayHeldWhileOthersComeAndGo() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();

        virtual.press(Button.A, Button.B);
        virtual.press(Button.HOME);
        virtual.release(Button.A);

        assertEquals(EnumSet.of(Button.B, Button.HOME),
                RemoteWaits.awaitState(remote, s -> s.pressed(Button.HOME) && !s.pressed(Button.A)).pressedButtons());
    }

    @Test
    void tiltInGReadsBackInG() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();
        assertEquals(1f, RemoteWaits.awaitState(remote, s -> s.accelerationZ() > 0.5f).accelerationZ(), EPSILON, "at rest");

        virtual.accelerate(-1f, 2f, 0f);

        // Each axis comes from a report of its own: wait until all three show the tilt.
        RemoteState tilted = RemoteWaits.awaitState(remote,
                s -> s.accelerationX() < -0.5f && s.accelerationY() > 1.5f && s.accelerationZ() < 0.5f);
        assertEquals(-1f, tilted.accelerationX(), EPSILON);
        assertEquals(2f, tilted.accelerationY(), EPSILON);
        assertEquals(0f, tilted.accelerationZ(), EPSILON);
    }

    @Test
    void aDotShownIsSeenWhereItIsAndGoneWhenHidden() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();

        virtual.showDot(0, 512, 384, 5);
        assertEquals(new Dot(0.5f, 0.5f, 5), RemoteWaits.awaitState(remote, s -> s.firstDot().visible()).firstDot());

        virtual.hideDot(0);
        assertFalse(RemoteWaits.awaitState(remote, s -> !s.firstDot().visible()).firstDot().visible());
    }

    @Test
    void anUnpluggedRemoteIsNotFound() {
        VirtualWorld.plugRemote().unplug();

        assertFalse(WiiRemote.open(RemoteSlot.FIRST).isPresent());
    }

    @Test
    void aSilentOrLateRemoteKeepsItsLastStateUntilItSpeaksAgain() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();
        virtual.press(Button.PLUS);
        RemoteWaits.awaitState(remote, s -> s.pressed(Button.PLUS));

        virtual.silence(true);
        virtual.release(Button.PLUS);
        RemoteWaits.awaitReads(20);
        assertTrue(remote.state().pressed(Button.PLUS), "silent: the release never came");
        virtual.silence(false);
        RemoteWaits.awaitState(remote, s -> !s.pressed(Button.PLUS));

        VirtualWorld.delayRemoteReports(true);
        virtual.press(Button.MINUS);
        RemoteWaits.awaitReads(20);
        assertFalse(remote.state().pressed(Button.MINUS), "late: the press has not come yet");
        VirtualWorld.delayRemoteReports(false);
        assertTrue(RemoteWaits.awaitState(remote, s -> s.pressed(Button.MINUS)).pressed(Button.MINUS));
    }

    @Test
    void theProgramsRumbleReachesTheRemote() throws Exception {
        VirtualRemote virtual = VirtualWorld.plugRemote();
        WiiRemote remote = openFirstRemote();

        remote.rumble(true);
        RemoteWaits.awaitReads(2);
        assertTrue(virtual.rumbling());
        remote.rumble(false);
        RemoteWaits.awaitReads(2);
        assertFalse(virtual.rumbling());
    }

    @Test
    void aMouseWithAnIdentityIsListedAsItWasPlugged() {
        VirtualWorld.plugMouse("Trackball", 0x046D, 0xC408, "usb-0000:00:14.0-4/input0", "TB-1");
        Mouse mouse = openMice().mice().get(0);

        assertEquals("Trackball", mouse.name());
        assertEquals(0x046D, mouse.vendorId());
        assertEquals(0xC408, mouse.productId());
        assertEquals("usb-0000:00:14.0-4/input0", mouse.path());
    }

    @Test
    void aMouseMovesClicksScrollsAndGoes() throws Exception {
        VirtualMouse virtual = VirtualWorld.plugMouse("Test Mouse");
        MouseSession session = openMice();
        assertEquals("Test Mouse", session.mice().get(0).name());

        virtual.move(5, -3);
        MousePacket moved = nextPacket(session);
        assertEquals(5, moved.dx());
        assertEquals(-3, moved.dy());

        virtual.press(1);
        MousePacket pressed = nextPacket(session);
        assertTrue(pressed.held(1) && pressed.changed(1));
        virtual.move(1, 0);
        assertTrue(nextPacket(session).held(1), "held while it moves");
        virtual.release(1);
        assertFalse(nextPacket(session).held(1));

        virtual.click(0);
        assertTrue(nextPacket(session).held(0));
        assertFalse(nextPacket(session).held(0));

        virtual.scroll(-2);
        assertEquals(-2, nextPacket(session).wheel());

        virtual.unplug();
        MousePacket gone = nextPacket(session);
        assertNotNull(gone.mouse());
        assertTrue(gone.unplugged());
    }

    @Test
    void aMouseButtonThatDoesNotExistIsRefused() {
        VirtualMouse virtual = VirtualWorld.plugMouse("Test Mouse");

        for (int button : new int[] {-1, 5}) {
            assertThrows(IllegalArgumentException.class, () -> virtual.press(button));
        }
    }
}
