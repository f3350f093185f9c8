import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseListener;
import herd.input.MousePacket;
import herd.input.MouseSession;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * herd.input.MouseSession over the virtual mice read through the simulated evdev: mice
 * plugged in and out while it runs, their identities, whole packets, and the listener and
 * lifetime rules.
 */
class MouseHotPlugTest {
    private static final long PATIENCE_MS = 20_000;
    private static final long END_MARK_RETRY_MS = 500;
    private static final int VENDOR = 0x046D;
    private static final int PRODUCT = 0xC077;

    private final List<MouseSession> opened = new ArrayList<>();

    /** What the listener heard, as text, in order. */
    private final BlockingQueue<String> heard = new LinkedBlockingQueue<>();
    private final List<Mouse> added = new ArrayList<>();

    private final MouseListener recorder = new MouseListener() {
        @Override
        public void mouseEvent(MouseEvent event) {
            heard.add(event.toString());
        }

        @Override
        public void mousePacket(MousePacket packet) {
            heard.add("packet " + packet);
        }

        @Override
        public void mouseAdded(Mouse mouse) {
            synchronized (added) {
                added.add(mouse);
            }
            heard.add("added " + mouse + " at " + mouse.path());
        }

        @Override
        public void mouseRemoved(Mouse mouse, long nanoTime) {
            heard.add("removed " + mouse);
        }
    };

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @AfterEach
    void closeTheSessions() {
        opened.forEach(MouseSession::close);
    }

    private MouseSession open(MouseSession.Options options) {
        MouseSession session = MouseSession.open(options).orElseThrow(() -> new AssertionError("not opened"));
        opened.add(session);
        return session;
    }

    private String nextHeard() throws InterruptedException {
        String next = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertNotNull(next, "the listener heard nothing more");
        return next;
    }

    private static MousePacket nextPacket(MouseSession session) throws InterruptedException {
        return session.pollPacket(PATIENCE_MS, TimeUnit.MILLISECONDS)
                .orElseThrow(() -> new AssertionError("no packet came"));
    }

    @Test
    void twoMiceOfOneModelPluggedInWhileOpenAreAddedAndToldApartByTheirPort() throws Exception {
        MouseSession session = open(new MouseSession.Options().evenWithoutMice());
        session.addListener(recorder);
        assertTrue(session.mice().isEmpty());

        VirtualDevices.plugMouse("USB Optical Mouse", VENDOR, PRODUCT, "usb-0000:00:14.0-1/input0", "", true);
        VirtualDevices.plugMouse("USB Optical Mouse", VENDOR, PRODUCT, "usb-0000:00:14.0-2/input0", "", true);

        assertEquals("added mouse 0 (USB Optical Mouse) at usb-0000:00:14.0-1/input0", nextHeard());
        assertEquals("added mouse 1 (USB Optical Mouse) at usb-0000:00:14.0-2/input0", nextHeard());
        List<Mouse> mice = session.mice();
        assertEquals(2, mice.size());
        for (Mouse mouse : mice) {
            assertEquals(VENDOR, mouse.vendorId());
            assertEquals(PRODUCT, mouse.productId());
            assertEquals(3, mouse.bus(), "BUS_USB");
        }
        assertNotEquals(mice.get(0), mice.get(1));

        VirtualDevices.sendMousePacket(1, 2, 0, 0, 0, 0);
        assertEquals("packet mouse 1 dx=+2 dy=0 buttons=0", nextHeard());
    }

    @Test
    void aNodeNotYetReadableIsAddedOnceItsAccessIsGranted() throws Exception {
        MouseSession session = open(new MouseSession.Options().evenWithoutMice());
        session.addListener(recorder);
        int mouse = VirtualDevices.plugMouse("Late", VENDOR, PRODUCT, "usb-1/input0", "", false);
        VirtualDevices.plugMouse("Marker", VENDOR, PRODUCT, "usb-2/input0", "", true);
        assertEquals("added mouse 0 (Marker) at usb-2/input0", nextHeard(), "the unreadable node was passed over");

        VirtualDevices.grantMouseAccess(mouse);

        assertEquals("added mouse 1 (Late) at usb-1/input0", nextHeard());
    }

    @Test
    void aMousePluggedInAgainAtItsPortGetsItsIndexBack() throws Exception {
        MouseSession session = open(new MouseSession.Options().evenWithoutMice());
        session.addListener(recorder);
        int first = VirtualDevices.plugMouse("Mouse", VENDOR, PRODUCT, "usb-1/input0", "", true);
        assertEquals("added mouse 0 (Mouse) at usb-1/input0", nextHeard());

        VirtualDevices.unplugMouse(first);
        assertEquals("removed mouse 0 (Mouse)", nextHeard());
        VirtualDevices.plugMouse("Mouse", VENDOR, PRODUCT, "usb-2/input0", "", true);
        assertEquals("added mouse 1 (Mouse) at usb-2/input0", nextHeard(), "another port: another mouse");
        VirtualDevices.plugMouse("Mouse", VENDOR, PRODUCT, "usb-1/input0", "", true);
        assertEquals("added mouse 0 (Mouse) at usb-1/input0", nextHeard(), "the first one is back");

        assertEquals(2, session.mice().size());
        synchronized (added) {
            assertSame(added.get(0), added.get(2));
        }
    }

    @Test
    void aPacketCarriesBothAxesTheButtonsAndBothWheelsWithTheKernelsTime() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open(new MouseSession.Options());
        long before = System.nanoTime();

        VirtualDevices.sendMousePacket(0, 4, -3, 1, -2, 0b101);

        MousePacket packet = nextPacket(session);
        long after = System.nanoTime();
        assertEquals(4, packet.dx());
        assertEquals(-3, packet.dy());
        assertEquals(1, packet.wheel());
        assertEquals(-2, packet.horizontalWheel());
        assertEquals(0b101, packet.buttons());
        assertEquals(0b101, packet.changedButtons());
        assertTrue(packet.held(0) && !packet.held(1) && packet.held(2));
        assertTrue(before <= packet.nanoTime() && packet.nanoTime() <= after, "stamped on the clock of nanoTime");
        assertEquals("[RELATIVE_MOTION mouse 0 X=+4, RELATIVE_MOTION mouse 0 Y=-3, BUTTON mouse 0 left pressed, "
                + "BUTTON mouse 0 middle pressed, WHEEL mouse 0 +1, HORIZONTAL_WHEEL mouse 0 -1, "
                + "HORIZONTAL_WHEEL mouse 0 -1]", packet.toEvents().toString());

        VirtualDevices.sendMousePacket(0, 0, 0, 0, 0, 0b100);
        MousePacket release = nextPacket(session);
        assertEquals(0b100, release.buttons());
        assertEquals(0b001, release.changedButtons());
    }

    @Test
    void anAbsolutePacketCarriesItsPositionWithinTheMousesRange() throws Exception {
        VirtualDevices.addMouse("tablet");
        MouseSession session = open(new MouseSession.Options());
        Mouse mouse = session.mice().get(0);
        assertEquals(0, mouse.minimumX());
        assertEquals(65535, mouse.maximumX());

        VirtualDevices.moveMouseTo(0, 300, 65535);

        MousePacket packet = nextPacket(session);
        assertTrue(packet.hasAbsoluteX() && packet.hasAbsoluteY());
        assertEquals(300, packet.absoluteX());
        assertEquals(65535, packet.absoluteY());
        MouseEvent y = packet.toEvents().get(1);
        assertEquals(65535, y.maximum());
    }

    @Test
    void aListenersErrorOrExceptionIsReportedAndDeliveryGoesOn() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open(new MouseSession.Options().withoutQueue());
        BlockingQueue<Throwable> reported = new LinkedBlockingQueue<>();
        Thread.UncaughtExceptionHandler previous = Thread.getDefaultUncaughtExceptionHandler();
        Thread.setDefaultUncaughtExceptionHandler((thread, failure) -> reported.add(failure));
        try {
            AtomicInteger calls = new AtomicInteger();
            session.addListener(event -> {
                int call = calls.incrementAndGet();
                if (call == 1) {
                    throw new AssertionError("a listener's Error");
                }
                if (call == 2) {
                    throw new IllegalArgumentException("a listener's RuntimeException");
                }
                heard.add(event.toString());
            });

            for (int dx = 1; dx <= 3; dx++) {
                VirtualDevices.moveMouse(0, dx, 0);
            }

            assertEquals("RELATIVE_MOTION mouse 0 X=+3", nextHeard());
            assertEquals("a listener's Error", reported.poll(PATIENCE_MS, TimeUnit.MILLISECONDS).getMessage());
            assertEquals("a listener's RuntimeException", reported.poll(PATIENCE_MS, TimeUnit.MILLISECONDS).getMessage());
        } finally {
            Thread.setDefaultUncaughtExceptionHandler(previous);
        }
    }

    @Test
    void closeReturnsWhileAListenerIsBlocked() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open(new MouseSession.Options());
        CountDownLatch entered = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        session.addListener(event -> {
            entered.countDown();
            // Deaf to the interrupt close() sends: only the test lets it go.
            boolean done = false;
            while (!done) {
                try {
                    done = release.await(PATIENCE_MS, TimeUnit.MILLISECONDS);
                } catch (InterruptedException ignored) {
                    // keeps blocking
                }
            }
        });
        try {
            VirtualDevices.moveMouse(0, 1, 0);
            assertTrue(entered.await(PATIENCE_MS, TimeUnit.MILLISECONDS));

            assertTimeoutPreemptively(Duration.ofMillis(PATIENCE_MS), session::close);

            assertThrows(IllegalStateException.class, session::poll);
            opened.clear();
            MouseSession again = open(new MouseSession.Options());
            again.close();
        } finally {
            release.countDown();
        }
    }

    @Test
    void aSessionWithoutQueueKeepsNothingAndTellsItsListenersEverything() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open(new MouseSession.Options().withoutQueue());
        AtomicInteger total = new AtomicInteger();
        CountDownLatch all = new CountDownLatch(1);
        int packets = 2 * MouseSession.QUEUE_CAPACITY;
        session.addListener(new MouseListener() {
            @Override
            public void mouseEvent(MouseEvent event) {
            }

            @Override
            public void mousePacket(MousePacket packet) {
                if (total.addAndGet(packet.dx()) == packets) {
                    all.countDown();
                }
            }
        });
        assertThrows(IllegalStateException.class, session::pollPacket);
        assertThrows(IllegalStateException.class, session::poll);

        for (int i = 0; i < packets; i++) {
            VirtualDevices.moveMouse(0, 1, 0);
        }

        // The simulated kernel drops what its reader did not take in time, as the kernel does.
        Mouse mouse = session.mice().get(0);
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(PATIENCE_MS);
        while (!all.await(10, TimeUnit.MILLISECONDS) && session.droppedPackets(mouse) == 0) {
            assertTrue(System.nanoTime() < deadline, "the listener missed motion without a loss counted: " + total.get());
        }
    }

    @Test
    void aFloodNobodyTakesKeepsItsPressAndRelease() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open(new MouseSession.Options());
        int motion = 3 * MouseSession.QUEUE_CAPACITY;
        for (int i = 0; i < motion; i++) {
            VirtualDevices.moveMouse(0, 1, 0);
        }
        VirtualDevices.pressMouseButton(0, 0, true);
        VirtualDevices.pressMouseButton(0, 0, false);
        VirtualDevices.sendMousePacket(0, 0, 0, 1, 0, 0);

        List<MousePacket> packets = new ArrayList<>();
        long dx = 0;
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(PATIENCE_MS);
        while (packets.isEmpty() || packets.get(packets.size() - 1).wheel() == 0) {
            Optional<MousePacket> packet = session.pollPacket(END_MARK_RETRY_MS, TimeUnit.MILLISECONDS);
            if (packet.isPresent()) {
                packets.add(packet.get());
                dx += packet.get().dx();
            } else {
                // A loss in the kernel's buffer takes the frame after it too: the end mark again.
                assertTrue(System.nanoTime() < deadline, "the end mark never came");
                VirtualDevices.sendMousePacket(0, 0, 0, 1, 0, 0);
            }
        }
        List<String> buttons = new ArrayList<>();
        for (MousePacket packet : packets) {
            if (packet.changed(0)) {
                buttons.add(packet.held(0) ? "pressed" : "released");
            }
        }
        assertFalse(packets.get(packets.size() - 1).held(0), "the button is up at the end");
        // The simulated kernel may have dropped input its reader did not take in time; then
        // the loss is counted and the buttons are read back.
        if (session.droppedPackets(session.mice().get(0)) == 0) {
            assertEquals(Arrays.asList("pressed", "released"), buttons);
            assertEquals(motion, dx, "the motion was merged, not lost");
        }
    }
}
