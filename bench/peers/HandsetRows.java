import gesture.Handset;
import herd.input.WiiRemote;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import java.util.concurrent.TimeUnit;

/**
 * The remote rows of the handset library, in a JVM of its own: set-up from init() to the
 * first correct acceleration read with x() (the helper's remote is held at +1 g along X),
 * then the polling getter x() while the helper flips the acceleration (round 0 warms up), then
 * the same for the snapshot of herd.input.WiiRemote, read with state() and with awaitChange().
 * x() and awaitChange() wait for the next report themselves, so their readers never idle;
 * each measured round starts once the JIT compilers are done with what its warm-up gave them;
 * state() never waits, so one reader of it idles 1 ms when the snapshot is the one it saw
 * last, as a program's loop might, and another reads it again at once (yielding its processor
 * in between), which sees a state as soon as it is readable. The WiiRemote's own reading
 * thread is watched through all three.
 *   HandsetRows HELPER DIR SETUP_ROUNDS FLIPS
 */
public final class HandsetRows {
    private HandsetRows() {
    }

    private static long setUp() {
        long start = System.nanoTime();
        if (!Handset.init()) {
            return -1;
        }
        for (int reads = 0; reads < 100; reads++) {
            if (Math.abs(Handset.x() - 1.0f) < 0.05f) {
                return System.nanoTime() - start;
            }
        }
        return -1;
    }

    private static void snapshotReports(PeerRun runs, int flips) throws Exception {
        try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).orElse(null)) {
            if (remote == null) {
                throw new IllegalStateException("herd.input.WiiRemote found no remote");
            }
            String reader = "herd-remote-" + remote.player();
            runs.watchThread(reader);
            snapshotRounds(runs, remote, "reports.snapshot", flips, Reading.IDLING);
            snapshotRounds(runs, remote, "reports.snapshot_spin", flips, Reading.AGAIN);
            snapshotRounds(runs, remote, "reports.await", flips, Reading.AWAITING);
            runs.watchThread(null);
        }
    }

    /** How a reader of the snapshot goes on when it finds the one it saw last. */
    private enum Reading {
        /** state() again after 1 ms. */
        IDLING,
        /** state() again at once, the processor yielded in between. */
        AGAIN,
        /** awaitChange(). */
        AWAITING
    }

    private static void snapshotRounds(PeerRun runs, WiiRemote remote, String group, int flips, Reading reading)
            throws Exception {
        boolean await = reading == Reading.AWAITING;
        for (int round = 0; round <= 1; round++) {
            settleAfterWarmUp(round);
            TimeLog arrivals = new TimeLog(flips);
            // The same flips at the time the reading thread kept them, to split the latency.
            TimeLog kept = new TimeLog(flips);
            RemoteState[] seen = {remote.state()};
            int[] last = {code(seen[0].accelerationX())};
            PeerRun.Cost cost = runs.measure(runs.flipCommand(group, round, flips), flips, () -> {
                RemoteState state = await ? awaitChange(remote, seen[0]) : remote.state();
                if (state == seen[0]) {
                    if (reading == Reading.AGAIN) {
                        Thread.yield();
                    }
                    return reading == Reading.IDLING ? -1 : arrivals.size();
                }
                seen[0] = state;
                int code = code(state.accelerationX());
                if (code != last[0]) {
                    last[0] = code;
                    arrivals.add(System.nanoTime(), code);
                    kept.add(state.nanoTime(), code);
                }
                return arrivals.size();
            });
            if (round > 0) {
                runs.report(group, round, 2, flips, arrivals, cost, PeerRun.reportsSent(cost.reply));
                runs.reportLatencyOnly(group, group + "_kept", round, 2, flips, kept);
            }
        }
    }

    private static RemoteState awaitChange(WiiRemote remote, RemoteState seen) {
        try {
            return remote.awaitChange(seen, 50, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return seen;
        }
    }

    /**
     * Before the measured round, lets the JIT compilers finish what the warm-up round gave them,
     * so that the round measures the compiled reader, not the compilers beside it.
     */
    private static void settleAfterWarmUp(int round) throws InterruptedException {
        if (round > 0) {
            PeerRun.awaitIdleCompilers();
        }
    }

    private static int code(float g) {
        return g > 1.5f ? 1 : 2;
    }

    /**
     * Runs the rows.
     *
     * @param args HELPER DIR SETUP_ROUNDS FLIPS
     * @throws Exception when the remote is missing or the helper fails
     */
    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: HandsetRows HELPER DIR SETUP_ROUNDS FLIPS");
            System.exit(2);
        }
        int setUpRounds = Integer.parseInt(args[2]);
        int flips = Integer.parseInt(args[3]);
        PeerRun runs = new PeerRun(new PeerHelper(args[0]), args[1]);
        // Loads the native library first, as the peers' programs have theirs loaded at start.
        Handset.a();
        for (int round = 0; round < setUpRounds; round++) {
            if (round > 0) {
                Handset.disconnect();
            }
            long took = setUp();
            if (took < 0) {
                throw new IllegalStateException("the handset found no correct acceleration");
            }
            PeerRun.printTime("setup.herd", took);
        }
        PeerRun.printRest("rest.jvm", null, 2000, 10);
        for (int round = 0; round <= 1; round++) {
            settleAfterWarmUp(round);
            TimeLog arrivals = new TimeLog(flips);
            int[] last = {2};
            PeerRun.Cost cost = runs.measure(runs.flipCommand("reports.getter", round, flips), flips, () -> {
                int code = code(Handset.x());
                if (code != last[0]) {
                    last[0] = code;
                    arrivals.add(System.nanoTime(), code);
                }
                return arrivals.size();
            });
            if (round > 0) {
                runs.report("reports.getter", round, 2, flips, arrivals, cost, PeerRun.reportsSent(cost.reply));
            }
        }
        Handset.disconnect();
        snapshotReports(runs, flips);
        runs.quit();
    }
}
