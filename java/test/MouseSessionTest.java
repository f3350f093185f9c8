import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.MouseSession;

import herd.input.MouseListener;
import herd.input.MousePacket;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * herd.input.MouseSession over the virtual mice (on Linux read through the simulated evdev):
 * the session's own native reading thread and the Java threads it does without, its events as
 * values, the three ways to receive them and the misuse it refuses.
 */
class MouseSessionTest {
    private static final long PATIENCE_MS = 20_000;

    private final List<MouseSession> opened = new ArrayList<>();

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @AfterEach
    void closeTheSessions() {
        opened.forEach(MouseSession::close);
    }

    private MouseSession open() {
        MouseSession session = MouseSession.open().orElseThrow(() -> new AssertionError("no mice"));
        opened.add(session);
        return session;
    }

    private static MouseEvent next(MouseSession session) throws InterruptedException {
        Optional<MouseEvent> event = session.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertTrue(event.isPresent(), "no event came");
        return event.get();
    }

    @Test
    void withoutMiceOpenGivesNothingAndMayBeTriedAgain() {
        VirtualDevices.addKeyboard("HID Keyboard Device");

        assertFalse(MouseSession.open().isPresent());
        assertFalse(MouseSession.open().isPresent());
        assertEquals(0, VirtualDevices.rawInputCalls("RegisterRawInputDevices"), "nothing was captured");
    }

    @Test
    void listsEveryMouseWithItsIndexAndName() {
        VirtualDevices.addMouse("Logitech USB Optical Mouse");
        VirtualDevices.addKeyboard("HID Keyboard Device");
        VirtualDevices.addMouse("Souris optique \u00e9");

        MouseSession session = open();

        assertEquals(Arrays.asList(new Mouse(0, "Logitech USB Optical Mouse"), new Mouse(1, "Souris optique \u00e9")),
                session.mice());
        assertThrows(UnsupportedOperationException.class, () -> session.mice().clear());
    }

    @Test
    void eventsArriveInOrderAsValuesTaggedWithTheirMouse() throws Exception {
        VirtualDevices.addMouse("left hand");
        VirtualDevices.addMouse("right hand");
        MouseSession session = open();
        assertFalse(session.poll().isPresent(), "nothing happened yet");
        Mouse right = session.mice().get(1);

        VirtualDevices.moveMouse(1, 5, -2);
        VirtualDevices.pressMouseButton(1, 2, true);
        VirtualDevices.scrollMouse(0, -120);
        VirtualDevices.moveMouseTo(0, 300, 400);

        List<String> events = new ArrayList<>();
        for (int i = 0; i < 6; i++) {
            events.add(next(session).toString());
        }
        assertEquals(Arrays.asList("RELATIVE_MOTION mouse 1 X=+5", "RELATIVE_MOTION mouse 1 Y=-2",
                "BUTTON mouse 1 middle pressed", "WHEEL mouse 0 -1", "ABSOLUTE_MOTION mouse 0 X=300",
                "ABSOLUTE_MOTION mouse 0 Y=400"), events);
        assertFalse(session.poll().isPresent());

        VirtualDevices.pressMouseButton(1, 2, false);
        MouseEvent release = session.take();
        assertEquals(MouseEventType.BUTTON, release.type());
        assertEquals(right, release.mouse());
        assertEquals(2, release.item());
        assertEquals(0, release.value());
    }

    @Test
    void listenersHearEveryEventBesideTheQueue() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open();
        BlockingQueue<MouseEvent> heard = new LinkedBlockingQueue<>();
        session.addListener(heard::add);

        VirtualDevices.scrollMouse(0, 120);
        MouseEvent wheel = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        // Unplugged only once the wheel is in: on evdev what the reader has not read when a
        // device goes is lost (the kernel's read fails from then on).
        VirtualDevices.unplugMouse(0);
        MouseEvent unplugged = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertEquals("WHEEL mouse 0 +1", String.valueOf(wheel));
        assertEquals(MouseEventType.UNPLUGGED, unplugged.type());
        assertEquals("only", unplugged.mouse().name(), "an unplugged mouse keeps its name");
        assertEquals(wheel, next(session), "the queue has them too");
        assertEquals(unplugged, next(session));
    }

    @Test
    void aSessionOpensOnceAtATimeAndAgainAfterClose() {
        VirtualDevices.addMouse("only");
        MouseSession session = open();

        assertThrows(IllegalStateException.class, MouseSession::open);
        session.close();
        assertEquals("", VirtualDevices.rawInputLeftovers(), "close released the capture");
        open();
    }

    @Test
    void aClosedSessionRefusesUseAndClosesOnce() {
        VirtualDevices.addMouse("only");
        MouseSession session = open();

        session.close();
        session.close();

        assertThrows(IllegalStateException.class, session::poll);
        assertThrows(IllegalStateException.class, session::take);
        assertThrows(IllegalStateException.class, () -> session.poll(1, TimeUnit.MILLISECONDS));
        assertThrows(IllegalStateException.class, () -> session.addListener(event -> { }));
    }

    @Test
    void closingWakesACallerWaitingForAnEvent() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open();
        BlockingQueue<Throwable> ended = new LinkedBlockingQueue<>();
        Thread waiter = new Thread(() -> {
            try {
                session.take();
                ended.add(new AssertionError("took an event"));
            } catch (Throwable e) {
                ended.add(e);
            }
        });
        waiter.start();
        while (!waiting(waiter)) {
            Thread.sleep(1);
        }

        session.close();

        Throwable end = ended.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertTrue(end instanceof IllegalStateException, String.valueOf(end));
        waiter.join();
    }

    @Test
    void herdpointUsedByOtherCodeAndASessionBothSeeTheMouse() throws Exception {
        VirtualDevices.addMouse("only");
        assertEquals(1, Herdpoint.Init());
        try {
            MouseSession session = open();
            VirtualDevices.moveMouse(0, 3, 0);

            assertEquals("RELATIVE_MOTION mouse 0 X=+3", next(session).toString());
            HerdpointEvent event = new HerdpointEvent();
            assertTrue(Herdpoint.PollEvent(event), "Herdpoint has the motion too");
            assertEquals(3, event.value);
            assertEquals("only", Herdpoint.DeviceName(0), "still initialised");
        } finally {
            Herdpoint.Quit();
        }
    }

    @Test
    void withoutListenersTheSessionRunsItsNativeThreadOnlyAndTheFirstListenerStartsOne() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open();
        assertEquals(1, nativeThreadsNamed("herd-mice"), "the native reading thread");
        assertEquals(0, javaThreadsNamedLike("herd-mice"), "no Java thread without listeners");

        VirtualDevices.moveMouse(0, 4, 0);
        assertEquals("RELATIVE_MOTION mouse 0 X=+4", next(session).toString(), "taken by the caller");

        BlockingQueue<MouseEvent> heard = new LinkedBlockingQueue<>();
        session.addListener(heard::add);
        assertEquals(1, javaThreadsNamedLike("herd-mice-listeners"));
        VirtualDevices.moveMouse(0, 5, 0);
        assertEquals("RELATIVE_MOTION mouse 0 X=+5", String.valueOf(heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS)));
        assertEquals("RELATIVE_MOTION mouse 0 X=+5", next(session).toString(), "and the queue beside");

        session.close();
        assertEquals(0, nativeThreadsNamed("herd-mice"), "joined by close");
        assertEquals(0, javaThreadsNamedLike("herd-mice"));
    }

    @Test
    void aListenerThatBlocksHoldsUpNoTakerOfTheQueue() throws Exception {
        VirtualDevices.addMouse("only");
        MouseSession session = open();
        CountDownLatch entered = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        session.addListener(new MouseListener() {
            @Override
            public void mouseEvent(MouseEvent event) {
            }

            @Override
            public void mousePacket(MousePacket packet) {
                entered.countDown();
                try {
                    release.await();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        });
        try {
            VirtualDevices.moveMouse(0, 1, 0);
            assertTrue(entered.await(PATIENCE_MS, TimeUnit.MILLISECONDS), "the listener was called");
            assertEquals("RELATIVE_MOTION mouse 0 X=+1", next(session).toString());

            VirtualDevices.moveMouse(0, 2, 0);
            assertEquals("RELATIVE_MOTION mouse 0 X=+2", next(session).toString(), "while the listener blocks");
            List<MousePacket> drained = new ArrayList<>();
            VirtualDevices.moveMouse(0, 3, 0);
            for (long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(PATIENCE_MS);
                    drained.isEmpty() && System.nanoTime() < end;) {
                session.drainPackets(drained);
                Thread.sleep(1);
            }
            assertEquals(1, drained.size());
            assertEquals(3, drained.get(0).dx());
        } finally {
            release.countDown();
        }
    }

    /** The threads of this process whose system name (which the native library sets) is name. */
    private static int nativeThreadsNamed(String name) throws IOException {
        int found = 0;
        File[] tasks = new File("/proc/self/task").listFiles();
        for (File task : tasks != null ? tasks : new File[0]) {
            File comm = new File(task, "comm");
            if (comm.exists() && new String(Files.readAllBytes(comm.toPath()), StandardCharsets.US_ASCII).trim().equals(name)) {
                found++;
            }
        }
        return found;
    }

    private static int javaThreadsNamedLike(String prefix) {
        int found = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().startsWith(prefix) && thread.isAlive()) {
                found++;
            }
        }
        return found;
    }

    /** Whether the thread waits: on a Java lock, or in the native library's wait for input. */
    private static boolean waiting(Thread thread) {
        Thread.State state = thread.getState();
        if (state == Thread.State.WAITING || state == Thread.State.TIMED_WAITING) {
            return true;
        }
        StackTraceElement[] stack = thread.getStackTrace();
        return stack.length > 0 && stack[0].isNativeMethod() && "collect".equals(stack[0].getMethodName());
    }
}
