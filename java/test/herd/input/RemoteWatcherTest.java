package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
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

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/**
 * The watcher over a stand-in for herdinput: the remotes present told first, each word of the
 * system answered with a new listing and its difference, a listing on a timer where the system
 * gives no word, a waiting watcher that sleeps until a word or its close, and its own thread
 * alone ending the system's watch.
 */
class RemoteWatcherTest {
    private static final long PATIENCE_MS = 20_000;

    private final FakeRemotes fake = new FakeRemotes();
    private final BlockingQueue<String> heard = new LinkedBlockingQueue<>();
    private final RemotePresenceListener listener = new RemotePresenceListener() {
        @Override
        public void remoteArrived(FoundRemote remote) {
            heard.add("+" + remote.path());
        }

        @Override
        public void remoteLeft(FoundRemote remote) {
            heard.add("-" + remote.path());
        }
    };
    private RemoteWatcher watcher;

    @AfterEach
    void closeTheWatcher() throws InterruptedException {
        if (watcher != null) {
            watcher.close();
        }
        awaitWatchStopped();
        assertEquals(Collections.emptyList(), fake.misuse());
    }

    private void awaitWatchStopped() throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        while (!fake.watchStopped()) {
            assertTrue(System.currentTimeMillis() < deadline, "the system's watch was never ended");
            Thread.sleep(1);
        }
    }

    private List<String> take(int count) throws InterruptedException {
        List<String> taken = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            String next = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
            assertTrue(next != null, "heard only " + taken);
            taken.add(next);
        }
        return taken;
    }

    @Test
    void theRemotesPresentFirstThenWhatLeftAndWhatArrivedAtEachWord() throws Exception {
        fake.present("/a", "/b");
        watcher = RemoteWatcher.start(fake, listener);
        assertEquals(Arrays.asList("+/a", "+/b"), take(2));

        fake.present("/b", "/c", "/d");
        fake.devicesChanged();

        assertEquals(Arrays.asList("-/a", "+/c", "+/d"), take(3));
        assertEquals(Arrays.asList(new FoundRemote("/b"), new FoundRemote("/c"), new FoundRemote("/d")),
                watcher.remotes());

        long listings = fake.lists();
        fake.devicesChanged();
        while (fake.lists() == listings) {
            Thread.sleep(1);
        }
        assertEquals(null, heard.poll(50, TimeUnit.MILLISECONDS), "a word with no change tells nothing");
    }

    @Test
    void withoutTheSystemsWordTheWatcherListsOnATimer() throws Exception {
        fake.withoutWatch();
        fake.present("/a");
        watcher = RemoteWatcher.start(fake, listener);
        assertEquals(Collections.singletonList("+/a"), take(1));

        fake.present();

        assertEquals(Collections.singletonList("-/a"), take(1));
    }

    @Test
    void aThrowingListenerIsReportedAndWatchingGoesOn() throws Exception {
        BlockingQueue<Throwable> reported = new LinkedBlockingQueue<>();
        Thread.UncaughtExceptionHandler previous = Thread.getDefaultUncaughtExceptionHandler();
        Thread.setDefaultUncaughtExceptionHandler((thread, failure) -> reported.add(failure));
        try {
            fake.present("/a");
            watcher = RemoteWatcher.start(fake, remote -> {
                heard.add(remote.path());
                throw new OutOfMemoryError("a listener's Error");
            });
            assertEquals(Collections.singletonList("/a"), take(1));

            fake.present("/a", "/b");
            fake.devicesChanged();

            assertEquals(Collections.singletonList("/b"), take(1));
            assertTrue(reported.poll(PATIENCE_MS, TimeUnit.MILLISECONDS) instanceof OutOfMemoryError);
        } finally {
            Thread.setDefaultUncaughtExceptionHandler(previous);
        }
    }

    @Test
    void aWaitingWatcherSleepsUntilItsCloseEndsTheWait() throws Exception {
        fake.present("/a");
        watcher = RemoteWatcher.start(fake, listener);
        assertEquals(Collections.singletonList("+/a"), take(1));
        long listings = fake.lists();

        Thread.sleep(600);
        watcher.close();
        awaitWatchStopped();

        assertEquals(Collections.singletonList("woken"), fake.watchEnds(), "one wait, ended by close()");
        assertEquals(listings, fake.lists(), "no listing without a word");
    }

    @Test
    void closeReturnsInItsBoundWhileAListenerBlocks() throws Exception {
        CountDownLatch listening = new CountDownLatch(1);
        CountDownLatch never = new CountDownLatch(1);
        fake.present("/a");
        watcher = RemoteWatcher.start(fake, remote -> {
            listening.countDown();
            try {
                never.await();
            } catch (InterruptedException e) {
                // Blocks on: a listener deaf to interrupts.
                Thread.currentThread().interrupt();
            }
            while (never.getCount() > 0) {
                Thread.yield();
            }
        });
        listening.await();

        assertTimeoutPreemptively(Duration.ofMillis(RemoteWatcher.CLOSE_WAIT_MILLIS + PATIENCE_MS), watcher::close);
        never.countDown();
    }
}
