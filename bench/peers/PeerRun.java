import java.io.File;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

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
        long wallNs;
        /** The CPU time of the watched thread, when there is one. */
        long watchedNs;
        String reply;
    }

    static final String MOUSE_NAME = "Herd Peer Mouse";
    static final int MOTION_WINDOW = 100;
    private static final long GRACE_NS = 200_000_000L;
    private static final int SETTLE_SECONDS = 20;
    private static final java.lang.management.CompilationMXBean COMPILER = ManagementFactory.getCompilationMXBean();
    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();
    private static final com.sun.management.OperatingSystemMXBean SYSTEM =
            (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();

    private final PeerHelper helper;
    private final String directory;
    private String watched;

    PeerRun(PeerHelper helper, String directory) {
        this.helper = helper;
        this.directory = directory;
    }

    /**
     * Takes the CPU time of the thread of that name too (a library's own reading thread), each
     * run reported as a RUN line of its own, group + "_collector".
     */
    void watchThread(String name) {
        watched = name;
    }

    PeerHelper helper() {
        return helper;
    }

    Cost measure(String command, long expected, Poll reader) throws IOException, InterruptedException {
        long thread = THREADS.getCurrentThreadCpuTime();
        long process = SYSTEM.getProcessCpuTime();
        long other = threadCpuNs(watched);
        long wall = System.nanoTime();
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
        cost.watchedNs = threadCpuNs(watched) - other;
        cost.wallNs = System.nanoTime() - wall;
        cost.reply = helper.finish();
        return cost;
    }

    /**
     * Prints a measured run's threads, as printTaskTimes does, as a run_threads line: their times
     * since the snapshot before it, and the garbage collections since the count before it.
     */
    static void printRunThreads(String group, int round, Cost cost, List<TaskTime> before, long collectionsBefore) {
        printTaskTimes("run_threads", group + " " + round + " (" + (collectionCount() - collectionsBefore)
                + " garbage collections)", before, taskTimes(), cost.processNs, cost.wallNs);
    }

    /** The garbage collections of the JVM so far, of every collector. */
    static long collectionCount() {
        long count = 0;
        for (java.lang.management.GarbageCollectorMXBean collector : ManagementFactory.getGarbageCollectorMXBeans()) {
            count += Math.max(0, collector.getCollectionCount());
        }
        return count;
    }

    /**
     * The CPU time of the live thread of that name, a Java thread or else a native one of the
     * process (as /proc/self/task/N/comm names it); 0 for none.
     */
    static long threadCpuNs(String name) {
        if (name == null) {
            return 0;
        }
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (name.equals(thread.getName())) {
                return Math.max(0, THREADS.getThreadCpuTime(thread.getId()));
            }
        }
        return nativeThreadCpuNs(name);
    }

    /** The first field of the task's schedstat: nanoseconds on a processor. */
    private static long nativeThreadCpuNs(String name) {
        for (TaskTime task : taskTimes()) {
            if (task.comm.equals(name)) {
                return task.ns;
            }
        }
        return 0;
    }

    /** One thread of the process: its id, its system name and its time on a processor. */
    static final class TaskTime {
        final String tid;
        final String comm;
        final long ns;

        TaskTime(String tid, String comm, long ns) {
            this.tid = tid;
            this.comm = comm;
            this.ns = ns;
        }
    }

    /** Every live thread of the process, as /proc/self/task shows them. */
    static List<TaskTime> taskTimes() {
        List<TaskTime> times = new ArrayList<>();
        File[] tasks = new File("/proc/self/task").listFiles();
        if (tasks == null) {
            return times;
        }
        for (File task : tasks) {
            try {
                String comm = new String(Files.readAllBytes(new File(task, "comm").toPath()), StandardCharsets.UTF_8).trim();
                String schedstat = new String(Files.readAllBytes(new File(task, "schedstat").toPath()),
                        StandardCharsets.UTF_8).trim();
                times.add(new TaskTime(task.getName(), comm, Long.parseLong(schedstat.split(" ")[0])));
            } catch (IOException | NumberFormatException gone) {
                // The thread ended meanwhile.
            }
        }
        return times;
    }

    /** The system's id of the calling thread; empty when /proc does not tell it. */
    private static String callingTaskId() {
        try {
            return new File("/proc/thread-self").getCanonicalFile().getName();
        } catch (IOException unknown) {
            return "";
        }
    }

    /**
     * Prints to stderr, as one line of that kind (rest_threads, run_threads), each thread's time
     * on a processor between the two snapshots, the busiest first, in microseconds; a thread born
     * meanwhile counts from 0. The calling thread, marked (this), counts the snapshots' own
     * reading too; a thread that ended meanwhile is in the process's figure only.
     */
    static void printTaskTimes(String kind, String group, List<TaskTime> before, List<TaskTime> after,
            long processNs, long wallNs) {
        Map<String, Long> start = new HashMap<>();
        for (TaskTime task : before) {
            start.put(task.tid, task.ns);
        }
        List<TaskTime> spent = new ArrayList<>();
        for (TaskTime task : after) {
            spent.add(new TaskTime(task.tid, task.comm, task.ns - start.getOrDefault(task.tid, 0L)));
        }
        spent.sort((a, b) -> Long.compare(b.ns, a.ns));
        String calling = callingTaskId();
        StringBuilder line = new StringBuilder(kind + ": " + group + " over " + wallNs / 1_000_000L
                + " ms, the process " + processNs / 1000L + " us, its threads (us):");
        for (TaskTime task : spent) {
            line.append(' ').append(task.comm.replace(' ', '_')).append('/').append(task.tid)
                    .append(task.tid.equals(calling) ? "(this)" : "").append('=').append(task.ns / 1000L);
        }
        System.err.println(line);
    }

    static long threadCpuNs() {
        return THREADS.getCurrentThreadCpuTime();
    }

    static long processCpuNs() {
        return SYSTEM.getProcessCpuTime();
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
        printRun(group, round, window, sent, arrivals.size(), cost.threadNs, cost.processNs, divisor, cost.wallNs);
        if (watched != null) {
            printRun(group + "_collector", round, window, sent, arrivals.size(), cost.watchedNs, cost.processNs, divisor,
                    cost.wallNs);
        }
    }

    /**
     * Writes other arrivals of a run under a group of their own, beside a copy of the run's
     * stamps, and prints a RUN line that carries their latency only.
     */
    void reportLatencyOnly(String ranGroup, String group, int round, int window, long sent, TimeLog arrivals)
            throws IOException {
        Files.copy(new File(path(ranGroup, round, "stamps")).toPath(), new File(path(group, round, "stamps")).toPath(),
                java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        arrivals.write(path(group, round, "arrivals"));
        printRun(group, round, window, sent, arrivals.size(), 0, 0, 1, 0);
    }

    static void printRun(String group, int round, int window, long sent, long delivered, long threadNs,
            long processNs, long divisor, long wallNs) {
        System.out.println("RUN " + group + " " + round + " " + window + " " + sent + " " + delivered + " " + threadNs
                + " " + processNs + " " + divisor + " " + wallNs);
    }

    /**
     * Prints the CPU time a JVM spends while the calling thread sleeps for millis and nothing
     * moves, as a RUN line whose unit is unitMillis: of the named thread (null: the sleeping
     * one) and of the whole process, its own threads (JIT compiler, garbage collector, VM
     * thread) included; each thread's share goes to stderr (printTaskTimes). It starts once
     * the compilers are idle, so that what the work before left to compile is not counted.
     */
    static void printRest(String group, String thread, long millis, long unitMillis) throws InterruptedException {
        // A first reading of the threads' times, so that what it gives the compilers to do
        // falls into the settling.
        taskTimes();
        long settling = awaitIdleCompilers();
        long compiling = COMPILER.getTotalCompilationTime();
        List<TaskTime> tasks = taskTimes();
        long own = thread != null ? threadCpuNs(thread) : threadCpuNs();
        long process = processCpuNs();
        long wall = System.nanoTime();
        Thread.sleep(millis);
        // The process first: looking a named thread up costs more than the rest of a row.
        long processNs = processCpuNs() - process;
        long wallNs = System.nanoTime() - wall;
        long ownNs = (thread != null ? threadCpuNs(thread) : threadCpuNs()) - own;
        compiling = COMPILER.getTotalCompilationTime() - compiling;
        // Before any text is made: a JVM's first string concatenation costs the compilers a lot.
        List<TaskTime> after = taskTimes();
        printTaskTimes("rest_threads", group + " (compilers idle after " + settling / 1_000_000L
                + " ms, then compiling " + compiling + " ms)", tasks, after, processNs, wallNs);
        printRun(group, 1, 1, 0, 0, ownNs, processNs, millis / unitMillis, wallNs);
    }

    /** What the JIT compilers have spent compiling so far, in ms, by the JVM's own count. */
    static long compilationMillis() {
        return COMPILER.getTotalCompilationTime();
    }

    /**
     * Waits until the JIT compilers finished nothing for a second (what the work before left
     * them to compile), at most 20 s; returns how long it waited. The JVM's own count is read,
     * since reading the threads' times each second would give the compilers work of its own.
     */
    static long awaitIdleCompilers() throws InterruptedException {
        long start = System.nanoTime();
        long compiled = COMPILER.getTotalCompilationTime();
        for (int second = 0; second < SETTLE_SECONDS; second++) {
            Thread.sleep(1000);
            long now = COMPILER.getTotalCompilationTime();
            if (now == compiled) {
                break;
            }
            compiled = now;
        }
        return System.nanoTime() - start;
    }

    /**
     * Prints the CPU time a JVM spends while the helper holds the remote still for millis and
     * the calling thread sleeps, as a RUN line per report the remote sent: of the named thread
     * (a library's reading thread) and of the whole process.
     */
    void printHeld(String group, String thread, long millis) throws IOException, InterruptedException {
        long own = threadCpuNs(thread);
        long process = processCpuNs();
        long wall = System.nanoTime();
        helper.start("hold " + millis);
        String reply = helper.finish();
        long ownNs = threadCpuNs(thread) - own;
        printRun(group, 1, 1, 0, 0, ownNs, processCpuNs() - process, reportsSent(reply), System.nanoTime() - wall);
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
