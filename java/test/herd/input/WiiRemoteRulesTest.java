package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/**
 * WiiRemote's reader, listener and lifetime rules over a stand-in for herdinput's remote
 * functions: one state per report, nothing made from no data, a remote that leaves, listeners
 * that throw or block, players and their LEDs, and the handle's life.
 */
class WiiRemoteRulesTest {
    private static final long PATIENCE_MS = 20_000;
    private static final String FIRST = "/fake/hidraw0";
    private static final String SECOND = "/fake/hidraw1";
    private static final String THIRD = "/fake/hidraw2";

    private final FakeRemotes fake = new FakeRemotes();
    private final List<WiiRemote> opened = new ArrayList<>();

    @AfterEach
    void closeEveryRemote() {
        opened.forEach(WiiRemote::close);
        assertEquals(Collections.emptyList(), fake.misuse());
    }

    private WiiRemote open(String path) {
        fake.present(FIRST, SECOND, THIRD);
        WiiRemote remote = WiiRemote.openThrough(fake, new FoundRemote(path), null)
                .orElseThrow(() -> new AssertionError(path + " did not open"));
        opened.add(remote);
        return remote;
    }

    private static RemoteState await(WiiRemote remote, Predicate<RemoteState> wanted) throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        RemoteState state = remote.state();
        while (!wanted.test(state)) {
            assertTrue(System.currentTimeMillis() < deadline, "never came; last " + state);
            state = remote.awaitChange(state, 100, TimeUnit.MILLISECONDS);
        }
        return state;
    }

    private void awaitLog(String entry) throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        while (!fake.log().contains(entry)) {
            assertTrue(System.currentTimeMillis() < deadline, "no " + entry + " in " + fake.log());
            Thread.sleep(1);
        }
    }

    /** A report whose every value tells which report it is. */
    private static RecordFixture report(int n) {
        return new RecordFixture().sequence(n, 1000L * n).acceleration(n, -n, 1f).dot(0, n, 2 * n, n % 15)
                .buttons(n % 2 == 0 ? 0 : 0x0008);
    }

    @Test
    void everyReportIsAStateOfItsOwnWithAllItsValuesFromIt() throws Exception {
        WiiRemote remote = open(FIRST);
        for (int n = 1; n <= 50; n++) {
            fake.report(FIRST, report(n));
        }

        List<RemoteState> seen = new ArrayList<>();
        RemoteState state = remote.state();
        while (state.sequence() < 50) {
            state = remote.awaitChange(state, PATIENCE_MS, TimeUnit.MILLISECONDS);
            seen.add(state);
        }
        for (RemoteState each : seen) {
            long n = each.sequence();
            assertEquals(n, each.accelerationX(), 0f, "acceleration of report " + n);
            assertEquals(-n, each.accelerationY(), 0f);
            assertEquals(n / 1024f, each.firstDot().x(), 1e-6f, "dot of report " + n);
            assertEquals(1000L * n, each.nanoTime(), "the report's own time");
            assertEquals(n % 2 == 1, each.pressed(Button.A));
        }
    }

    @Test
    void aStateIsMadeOncePerReportAndStaysTheSameObjectUntilTheNext() throws Exception {
        WiiRemote remote = open(FIRST);
        fake.report(FIRST, report(1));
        RemoteState first = await(remote, s -> s.sequence() == 1);
        for (int i = 0; i < 100; i++) {
            assertSame(first, remote.state(), "nothing new came");
        }
        fake.report(FIRST, report(2));
        RemoteState second = await(remote, s -> s.sequence() == 2);
        assertSame(second, remote.state());
    }

    @Test
    void aWaiterAndAPollerOfOneRemoteGetTheSameStateOfEachReport() throws Exception {
        WiiRemote remote = open(FIRST);
        RemoteState before = remote.state();
        BlockingQueue<RemoteState> waited = new LinkedBlockingQueue<>();
        Thread waiter = new Thread(() -> {
            try {
                RemoteState state = before;
                while (state.sequence() < 3) {
                    state = remote.awaitChange(state, PATIENCE_MS, TimeUnit.MILLISECONDS);
                    waited.add(state);
                }
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        waiter.start();
        for (int n = 1; n <= 3; n++) {
            fake.report(FIRST, report(n));
            RemoteState polled = remote.state();  // which may decode the report before the waiter does
            RemoteState got = waited.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
            assertTrue(got != null && got.sequence() == n, "the waiter had report " + n + ": " + got);
            assertSame(got, remote.state(), "one state per report, whoever asked first");
            if (polled.sequence() == n) {
                assertSame(polled, got, "the poller decoded it first");
            }
        }
        waiter.join(PATIENCE_MS);
    }

    @Test
    void aListenerThatFallsBehindByLessThanTheMailboxMissesNothing() throws Exception {
        WiiRemote remote = open(FIRST);
        CountDownLatch held = new CountDownLatch(1);
        CountDownLatch blocking = new CountDownLatch(1);
        List<Long> heard = Collections.synchronizedList(new ArrayList<>());
        remote.addListener(new RemoteListener() {
            @Override
            public void stateChanged(RemoteState state) {
                heard.add(state.sequence());
                blocking.countDown();
                Threads.awaitUninterruptibly(held);
            }
        });
        fake.report(FIRST, report(1));
        blocking.await();
        int behind = NativeRemotes.MAILBOX_RECORDS - 1;
        for (int n = 2; n <= 1 + behind; n++) {
            fake.report(FIRST, report(n));
        }
        await(remote, s -> s.sequence() == 1 + behind);
        held.countDown();

        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        while (heard.size() < 1 + behind) {
            assertTrue(System.currentTimeMillis() < deadline, "heard " + heard.size());
            Thread.sleep(1);
        }
        for (int i = 0; i < heard.size(); i++) {
            assertEquals(i + 1, heard.get(i).longValue(), "every state once, in order");
        }
    }

    @Test
    void untilTheFirstDataReportTheStateHasNoValueMadeFromNothing() throws Exception {
        WiiRemote remote = open(FIRST);
        RemoteState first = remote.state();
        assertFalse(first.hasData());
        assertTrue(Float.isNaN(first.accelerationZ()));
        assertEquals(0, first.nanoTime());

        fake.report(FIRST, RecordFixture.beforeData().sequence(1, 5));
        RemoteState status = await(remote, s -> s.sequence() == 1);
        assertFalse(status.hasData());
        assertTrue(Float.isNaN(status.accelerationX()), "a status report carries no acceleration");

        fake.report(FIRST, report(2));
        assertTrue(await(remote, s -> s.sequence() == 2).hasData());
    }

    @Test
    void aRemoteThatLeavesSaysSoToStateAwaitAndListenersAndFreesItsHandle() throws Exception {
        WiiRemote remote = open(FIRST);
        BlockingQueue<RemoteState> gone = new LinkedBlockingQueue<>();
        remote.addListener(new RemoteListener() {
            @Override
            public void disconnected(RemoteState last) {
                gone.add(last);
            }
        });
        fake.report(FIRST, report(1).buttons(0x0008));
        RemoteState before = await(remote, s -> s.sequence() == 1);

        fake.unplug(FIRST);

        RemoteState last = remote.awaitChange(before, PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertFalse(last.connected());
        assertFalse(remote.connected());
        assertTrue(last.pressed(Button.A), "the last state keeps what was read last");
        assertSame(last, remote.awaitChange(last, PATIENCE_MS, TimeUnit.MILLISECONDS), "no wait on a gone remote");
        assertSame(last, gone.poll(PATIENCE_MS, TimeUnit.MILLISECONDS));
        awaitLog("release");
        assertTrue(gone.isEmpty());

        remote.close();
        WiiRemote again = open(FIRST);
        assertTrue(again.connected(), "back again, a new remote opens on the same path");
    }

    @Test
    void aListenerThatThrowsIsReportedAndDeliveryGoesOn() throws Exception {
        BlockingQueue<Throwable> reported = new LinkedBlockingQueue<>();
        Thread.UncaughtExceptionHandler previous = Thread.getDefaultUncaughtExceptionHandler();
        Thread.setDefaultUncaughtExceptionHandler((thread, failure) -> reported.add(failure));
        try {
            WiiRemote remote = open(FIRST);
            BlockingQueue<String> heard = new LinkedBlockingQueue<>();
            remote.addButtonListener((button, pressed, state) -> {
                heard.add(button + " " + pressed);
                if (pressed) {
                    throw new AssertionError("a listener's Error");
                }
                throw new IllegalStateException("a listener's RuntimeException");
            });
            for (int n = 1; n <= 4; n++) {
                fake.report(FIRST, report(n));
            }

            assertEquals(Arrays.asList("A true", "A false", "A true", "A false"), take(heard, 4));
            assertEquals(4, take(reported, 4).size());
            assertEquals(4, await(remote, s -> s.sequence() == 4).sequence(), "the reader reads on");
            assertThrows(IllegalStateException.class, () -> WiiRemote.openThrough(fake, new FoundRemote(FIRST), null),
                    "the remote is still open");
        } finally {
            Thread.setDefaultUncaughtExceptionHandler(previous);
        }
    }

    private static <T> List<T> take(BlockingQueue<T> queue, int count) throws InterruptedException {
        List<T> taken = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            T next = queue.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
            assertTrue(next != null, "only " + taken);
            taken.add(next);
        }
        return taken;
    }

    @Test
    void closeReturnsInItsBoundWhileAListenerWaitsForTheClosingThread() throws Exception {
        WiiRemote remote = open(FIRST);
        Object heldByTheCloser = new Object();
        CountDownLatch listening = new CountDownLatch(1);
        remote.addListener(new RemoteListener() {
            @Override
            public void stateChanged(RemoteState state) {
                listening.countDown();
                synchronized (heldByTheCloser) {
                    state.toString();
                }
            }
        });

        synchronized (heldByTheCloser) {
            fake.report(FIRST, report(1));
            listening.await();
            assertTimeoutPreemptively(Duration.ofMillis(WiiRemote.CLOSE_WAIT_MILLIS + PATIENCE_MS), remote::close);
        }
        assertTrue(fake.log().containsAll(Arrays.asList("close", "release")), fake.log().toString());
        assertThrows(IllegalStateException.class, remote::state);
    }

    @Test
    void aListenerMayCloseItsOwnRemote() throws Exception {
        WiiRemote remote = open(FIRST);
        CountDownLatch closed = new CountDownLatch(1);
        remote.addButtonListener((button, pressed, state) -> {
            remote.close();
            closed.countDown();
        });

        fake.report(FIRST, report(1));

        assertTrue(closed.await(PATIENCE_MS, TimeUnit.MILLISECONDS));
        assertTrue(fake.log().contains("release"), "closed and released when close() returned");
        open(FIRST);
    }

    @Test
    void eachRemoteOpensOnceAndLightsThePlayerNumberItGot() throws Exception {
        WiiRemote first = open(FIRST);
        WiiRemote second = open(SECOND);
        assertThrows(IllegalStateException.class, () -> WiiRemote.openThrough(fake, new FoundRemote(FIRST), null));
        assertEquals(1, first.player());
        assertEquals(2, second.player());
        awaitLog("leds 1 " + FIRST);
        awaitLog("leds 2 " + SECOND);

        first.close();
        WiiRemote third = open(THIRD);

        assertEquals(1, third.player(), "the number the closed remote freed");
        awaitLog("leds 1 " + THIRD);
        third.setLeds(0b1010);
        awaitLog("leds 10 " + THIRD);
        assertThrows(IllegalArgumentException.class, () -> third.setLeds(0x10));
    }

    @Test
    void playersFromTheFifthShowTheirNumberInBinary() {
        int[] expected = {0b0001, 0b0010, 0b0100, 0b1000, 0b0101, 0b0110, 0b0111};
        for (int player = 1; player <= expected.length; player++) {
            assertEquals(expected[player - 1], WiiRemote.ledsOfPlayer(player), "player " + player);
        }
    }

    @Test
    void rumbleReachesTheRemoteAndTheExitLetsItGoThroughTheNativeClose() throws Exception {
        WiiRemote remote = open(FIRST);
        remote.rumble(true);
        awaitLog("rumble true");

        remote.letGoAtExit();

        List<String> log = fake.log();
        assertTrue(log.indexOf("close") > log.indexOf("rumble true"), log.toString());
        awaitLog("release");
    }

    @Test
    void aRemoteThatCannotBeOpenedLeavesNothingTaken() {
        fake.present(FIRST);
        assertFalse(WiiRemote.openThrough(fake, new FoundRemote(SECOND), null).isPresent());
        assertFalse(WiiRemote.openThrough(fake, new FoundRemote(SECOND), null).isPresent(), "not taken");
    }
}
