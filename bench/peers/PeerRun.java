import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;

/**
 * Measured runs of a Java reader, as ReaderRun.h does them for the native ones: the helper is
 * told to produce, the reader polls until everything sent has arrived or the helper's reply
 * is 200 ms old, idling 1 ms whenever it found nothing, and the CPU time of the reading
 * thread and of the whole JVM is taken. Prints the RUN, TIME and COUNT lines of PeerSummary.
 */
final class PeerRun {
    /** What one poll found: how many of the expected events are in, or -1 for nothing. */
    interface Poll {
        long poll();
    }

    /** The CPU time of a run and the helper's reply. */
    static final class Cost {
        long threadNs;
        long processNs;
        String reply;
    }

    static final String MOUSE_NAME = "Herd Peer Mouse";
    static final int MOTION_WINDOW = 100;
    private static final long GRACE_NS = 200_000_000L;
    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();
    private static final com.sun.management.OperatingSystemMXBean SYSTEM =
            (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();

    private final PeerHelper helper;
    private final String directory;

    PeerRun(PeerHelper helper, String directory) {
        this.helper = helper;
        this.directory = directory;
    }

    Cost measure(String command, long expected, Poll reader) throws IOException, InterruptedException {
        long thread = THREADS.getCurrentThreadCpuTime();
        long process = SYSTEM.getProcessCpuTime();
        helper.start(command);
        long doneAt = 0;
        for (;;) {
            long delivered = reader.poll();
            if (delivered >= expected) {
                break;
            }
            if (delivered >= 0) {
                continue;
            }
            if (helper.done()) {
                if (doneAt == 0) {
                    doneAt = System.nanoTime();
                }
                if (System.nanoTime() - doneAt > GRACE_NS) {
                    break;
                }
            }
            Thread.sleep(1);
        }
        Cost cost = new Cost();
        cost.threadNs = THREADS.getCurrentThreadCpuTime() - thread;
        cost.processNs = SYSTEM.getProcessCpuTime() - process;
        cost.reply = helper.finish();
        return cost;
    }

    String path(String group, int round, String kind) {
        return directory + "/" + group + "." + round + "." + kind;
    }

    String motionCommand(String group, int round, int events, int rate) {
        return "motion " + events + " " + rate + " " + path(group, round, "stamps");
    }

    static String clickCommand(int rounds, int rate) {
        return "clicks " + rounds + " " + rate;
    }

    String flipCommand(String group, int round, int flips) {
        return "flips " + flips + " 50 " + path(group, round, "stamps");
    }

    static long reportsSent(String reply) {
        return reply == null ? 0 : Long.parseLong(reply.substring(reply.lastIndexOf(' ') + 1));
    }

    /** Writes the arrivals of a run and prints its RUN line. */
    void report(String group, int round, int window, long sent, TimeLog arrivals, Cost cost, long divisor)
            throws IOException {
        arrivals.write(path(group, round, "arrivals"));
        System.out.println("RUN " + group + " " + round + " " + window + " " + sent + " " + arrivals.size() + " "
                + cost.threadNs + " " + cost.processNs + " " + divisor);
    }

    /**
     * Prints the CPU time a JVM's own threads spend while the reading thread sleeps, as a RUN
     * line whose unit is one report interval of the remote (10 ms).
     */
    static void printRest(String group, long millis) throws InterruptedException {
        long thread = THREADS.getCurrentThreadCpuTime();
        long process = SYSTEM.getProcessCpuTime();
        Thread.sleep(millis);
        System.out.println("RUN " + group + " 1 1 0 0 " + (THREADS.getCurrentThreadCpuTime() - thread) + " "
                + (SYSTEM.getProcessCpuTime() - process) + " " + millis / 10);
    }

    static void printTime(String group, long ns) {
        System.out.println("TIME " + group + " " + ns);
    }

    /** Presses, releases and wheel steps delivered, then the same sent in rounds of clicks. */
    static void printCount(String group, long[] count, int rounds) {
        System.out.println("COUNT " + group + " " + count[0] + " " + count[1] + " " + count[2] + " " + 3 * rounds
                + " " + 3 * rounds + " " + 2 * rounds);
    }

    void quit() throws IOException, InterruptedException {
        helper.quit();
    }
}
