import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.Handset;
import gesture.Handset2;
import gesture.VirtualDevices;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.concurrent.locks.LockSupport;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * The libraries over one simulated world from several threads at once, as the classes allow:
 * each handset library on a thread of its own, Herdpoint on its thread, and the devices moved
 * from another. Nothing may crash, misuse the platform or leak.
 */
class SharedVirtualWorldTest {
    private static final int ROUNDS = 400;

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.releasingTheLibraries();

    /** Runs the body on a thread until stopped; keeps the first failure for the test. */
    private static Thread loop(String name, AtomicBoolean stop, AtomicReference<Throwable> failure, Runnable body) {
        Thread thread = new Thread(() -> {
            try {
                while (!stop.get()) {
                    body.run();
                }
            } catch (Throwable e) {
                failure.compareAndSet(null, e);
            }
        }, name);
        thread.start();
        return thread;
    }

    @Test
    void pollingOneRemoteWhileTheOtherReinitialisesAndTheDevicesMove() throws Exception {
        VirtualDevices.addRemote(false);
        VirtualDevices.addRemote(true);
        assertTrue(Handset.init());
        AtomicBoolean stop = new AtomicBoolean();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        AtomicInteger moves = new AtomicInteger();

        Thread poller = loop("poller", stop, failure, () -> {
            Handset.x();
            Handset.ir1x();
            Handset.a();
        });
        // A hand moves a remote a thousand times a second at most. A mover that never pauses
        // gives the second remote a button report at every report interval, and a set-up held
        // off the processor for 32 of them (the queue Windows keeps) then loses its answer.
        Thread mover = loop("mover", stop, failure, () -> {
            int step = moves.incrementAndGet();
            VirtualDevices.setButtons(step % 2, step & 0x1F);
            VirtualDevices.setDot(step % 2, 0, step % 1024, 300, 4);
            VirtualDevices.sentReportCount();
            LockSupport.parkNanos(1_000_000);
        });
        int opened = 0;
        try {
            for (int round = 0; round < ROUNDS; round++) {
                opened += Handset2.init() ? 1 : 0;
                Handset2.x();
                Handset2.disconnect();
            }
        } finally {
            stop.set(true);
            poller.join();
            mover.join();
        }

        assertEquals(null, failure.get());
        assertEquals(ROUNDS, opened, "the second remote answers every set-up");
    }

    @Test
    void pollingTheMiceWhileTheyMoveOnAnotherThread() throws Exception {
        VirtualDevices.addMouse("first");
        VirtualDevices.addMouse("second");
        AtomicBoolean stop = new AtomicBoolean();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        AtomicInteger events = new AtomicInteger();
        CountDownLatch capturing = new CountDownLatch(1);
        // Init, PollEvent and Quit on one thread, as Herdpoint requires.
        Thread capture = new Thread(() -> {
            try {
                assertEquals(2, Herdpoint.Init());
                capturing.countDown();
                HerdpointEvent event = new HerdpointEvent();
                while (!stop.get()) {
                    if (Herdpoint.PollEvent(event)) {
                        events.incrementAndGet();
                    }
                }
                while (Herdpoint.PollEvent(event)) {
                    events.incrementAndGet();
                }
            } catch (Throwable e) {
                failure.compareAndSet(null, e);
            } finally {
                capturing.countDown();
                Herdpoint.Quit();
            }
        }, "capture");
        capture.start();
        capturing.await();
        try {
            for (int round = 0; round < 20 * ROUNDS; round++) {
                VirtualDevices.moveMouse(round % 2, 1, 0);
                VirtualDevices.pressMouseButton(round % 2, 0, round % 4 < 2);
            }
        } finally {
            stop.set(true);
            capture.join();
        }

        assertEquals(null, failure.get());
        assertTrue(events.get() > 0, "events arrived");
    }
}
