import herd.input.FoundRemote;
import herd.input.RemoteState;
import herd.input.WiiRemote;
import java.util.ArrayList;
import java.util.List;

/**
 * Four remotes streaming at 100 Hz at once, in a JVM of its own: the helper numbers every data
 * report of each in its X byte, and the main thread looks at each remote's state() every 2 ms
 * for SECONDS. Between two states it saw, the numbers tell how many reports the remote sent
 * and sequence() how many the remote's reader took, so a report lost anywhere on the way shows
 * as a number with no reading of its own. Prints one RUN line, four.herd: sent and delivered
 * over all four, the CPU time of their four reading threads and of the process per report.
 *   FourRemotesRows HELPER SECONDS
 */
public final class FourRemotesRows {
    private static final int REMOTES = 4;
    private static final long LOOK_MILLIS = 2;
    private static final long WAIT_MILLIS = 5000;
    private static final long SETTLE_MILLIS = 500;
    /** The simulated remote's calibration: zero at 0x80, one g at 0x9A. */
    private static final int ZERO_G = 0x80;
    private static final int ONE_G = 0x9A;

    private FourRemotesRows() {
    }

    /** What one remote's states have shown so far. */
    private static final class Tally {
        final WiiRemote remote;
        RemoteState last;
        long sent;
        long delivered;

        Tally(WiiRemote remote) {
            this.remote = remote;
            last = remote.state();
        }

        void look() {
            RemoteState state = remote.state();
            if (state == last) {
                return;
            }
            long numbers = (number(state) - number(last)) & 0xFF;
            long read = state.sequence() - last.sequence();
            sent += numbers;
            delivered += Math.min(numbers, read);
            last = state;
        }

        String reader() {
            return "herd-remote-" + remote.player();
        }
    }

    private static int number(RemoteState state) {
        return Math.round(ZERO_G + state.accelerationX() * (ONE_G - ZERO_G));
    }

    private static List<FoundRemote> awaitRemotes() throws InterruptedException {
        long deadline = System.currentTimeMillis() + WAIT_MILLIS;
        List<FoundRemote> found = WiiRemote.list();
        while (found.size() < REMOTES && System.currentTimeMillis() < deadline) {
            Thread.sleep(50);
            found = WiiRemote.list();
        }
        if (found.size() < REMOTES) {
            throw new IllegalStateException(found.size() + " remotes listed, not " + REMOTES);
        }
        return found;
    }

    private static void awaitData(List<Tally> tallies) throws InterruptedException {
        long deadline = System.currentTimeMillis() + WAIT_MILLIS;
        for (Tally tally : tallies) {
            while (!tally.remote.state().hasData()) {
                if (System.currentTimeMillis() > deadline) {
                    throw new IllegalStateException("no data from " + tally.reader());
                }
                Thread.sleep(10);
            }
        }
        Thread.sleep(SETTLE_MILLIS);
        for (Tally tally : tallies) {
            tally.last = tally.remote.state();
        }
    }

    private static long readersCpuNs(List<Tally> tallies) {
        long sum = 0;
        for (Tally tally : tallies) {
            sum += PeerRun.threadCpuNs(tally.reader());
        }
        return sum;
    }

    /**
     * Runs the row.
     *
     * @param args HELPER SECONDS
     * @throws Exception when the remotes do not come or the helper fails
     */
    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: FourRemotesRows HELPER SECONDS");
            System.exit(2);
        }
        long millis = Integer.parseInt(args[1]) * 1000L;
        PeerRun runs = new PeerRun(new PeerHelper(args[0]), "");
        if (!runs.helper().command("plug-numbered " + REMOTES).equals("plugged " + REMOTES)) {
            throw new IllegalStateException("the helper made no " + REMOTES + " remotes");
        }
        List<Tally> tallies = new ArrayList<>();
        try {
            for (FoundRemote found : awaitRemotes()) {
                WiiRemote.open(found).ifPresent(remote -> tallies.add(new Tally(remote)));
            }
            if (tallies.size() != REMOTES) {
                throw new IllegalStateException(tallies.size() + " remotes opened, not " + REMOTES);
            }
            awaitData(tallies);
            long readers = readersCpuNs(tallies);
            long process = PeerRun.processCpuNs();
            long start = System.nanoTime();
            while (System.nanoTime() - start < millis * 1_000_000L) {
                for (Tally tally : tallies) {
                    tally.look();
                }
                Thread.sleep(LOOK_MILLIS);
            }
            for (Tally tally : tallies) {
                tally.look();
            }
            long sent = 0;
            long delivered = 0;
            for (Tally tally : tallies) {
                sent += tally.sent;
                delivered += tally.delivered;
            }
            PeerRun.printRun("four.herd", 1, 1, sent, delivered, readersCpuNs(tallies) - readers,
                    PeerRun.processCpuNs() - process, delivered, System.nanoTime() - start);
        } finally {
            for (Tally tally : tallies) {
                tally.remote.close();
            }
        }
        runs.quit();
    }
}
