import java.io.IOException;
import java.util.List;

/**
 * The mouse rows of one Java library, in a JVM of its own: the listing (the library's first
 * call in the JVM, loading its native code), motion in paced rounds (round 0 warms up and is
 * not printed), then rounds of clicks and wheel steps. Each run starts with what was queued
 * before it drained.
 */
abstract class MouseRows {
    /** Lists the devices and finds the helper's mouse; false when it is not there. */
    abstract boolean list();

    /** The name of the library's own thread that reads the devices; null when there is none. */
    String collectingThread() {
        return null;
    }

    abstract void drain();

    /** Records each X motion of the helper's mouse in arrivals, with its value as code. */
    abstract PeerRun.Poll motion(TimeLog arrivals);

    /** Counts presses, releases and wheel steps of the helper's mouse. */
    abstract PeerRun.Poll clicks(long[] count);

    /** What a library measures beyond the common rows, with the arguments after the common ones. */
    void moreRows(PeerRun runs, String[] more) throws IOException, InterruptedException {
        // The common rows only.
    }

    /**
     * Runs the rows of one library.
     *
     * @param name the group name's middle part ("herd", "jinput")
     * @param args HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE
     */
    final void run(String name, String[] args) throws IOException, InterruptedException {
        if (args.length < 7) {
            System.err.println("usage: HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE [MORE...]");
            System.exit(2);
        }
        int events = Integer.parseInt(args[2]);
        int rate = Integer.parseInt(args[3]);
        int rounds = Integer.parseInt(args[4]);
        int clickRounds = Integer.parseInt(args[5]);
        int clickRate = Integer.parseInt(args[6]);
        PeerRun runs = new PeerRun(new PeerHelper(args[0]), args[1]);

        long start = System.nanoTime();
        boolean found = list();
        PeerRun.printTime("list." + name, System.nanoTime() - start);
        if (!found) {
            throw new IllegalStateException(name + " does not list " + PeerRun.MOUSE_NAME);
        }
        runs.watchThread(collectingThread());
        String group = "mouse." + name;
        for (int round = 0; round <= rounds; round++) {
            if (round > 0) {
                // What the warm-up left the JIT compilers is done before a round is measured.
                PeerRun.awaitIdleCompilers();
            }
            TimeLog arrivals = new TimeLog(events);
            drain();
            // Each thread's time and the garbage collections, around the measured rounds only.
            List<PeerRun.TaskTime> threads = round > 0 ? PeerRun.taskTimes() : null;
            long collections = PeerRun.collectionCount();
            PeerRun.Cost cost = runs.measure(runs.motionCommand(group, round, events, rate), events, motion(arrivals));
            if (round > 0) {
                PeerRun.printRunThreads(group, round, cost, threads, collections);
                runs.report(group, round, PeerRun.MOTION_WINDOW, events, arrivals, cost, arrivals.size());
            }
        }
        long[] count = new long[3];
        drain();
        runs.measure(PeerRun.clickCommand(clickRounds, clickRate), 8L * clickRounds, clicks(count));
        PeerRun.printCount("clicks." + name, count, clickRounds);
        moreRows(runs, java.util.Arrays.copyOfRange(args, 7, args.length));
        runs.quit();
    }
}
