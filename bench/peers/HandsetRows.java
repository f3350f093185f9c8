import gesture.Handset;

/**
 * The remote rows of the handset library, in a JVM of its own: set-up from init() to the
 * first correct acceleration read with x() (the helper's remote is held at +1 g along X),
 * then the polling getter x() while the helper flips the acceleration (round 0 warms up). x()
 * waits for the next report itself, so the reader never idles.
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
        for (int round = 0; round <= 1; round++) {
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
        runs.quit();
    }
}
