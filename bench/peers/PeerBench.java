import gesture.Handset;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import net.java.games.input.Component;
import net.java.games.input.Controller;
import net.java.games.input.ControllerEnvironment;
import net.java.games.input.Event;
import net.java.games.input.EventQueue;

/**
 * The Java rows of the peer benchmarks, in one JVM inside the virtual machine: Herdpoint
 * against JInput on the helper's mouse (listing, motion, buttons and wheel), and the handset's
 * set-up and polling getters on the helper's remote. Prints TIME, RUN and COUNT lines for
 * PeerSummary (see ReaderRun.h) and writes the time logs of its runs.
 *   PeerBench HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE SETUP_ROUNDS FLIPS
 */
public final class PeerBench {
    private static final String MOUSE_NAME = "Herd Peer Mouse";
    private static final int MOTION_WINDOW = 100;
    private static final long GRACE_NS = 200_000_000L;
    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();
    private static final com.sun.management.OperatingSystemMXBean SYSTEM =
            (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();

    private final Helper helper;
    private final String directory;

    private PeerBench(Helper helper, String directory) {
        this.helper = helper;
        this.directory = directory;
    }

    /** What one poll of a reader found: how many of the expected events are in, or -1 for nothing. */
    private interface Poll {
        long poll();
    }

    /** A CPU time measurement of a run. */
    private static final class Cost {
        long threadNs;
        long processNs;
        String reply;
    }

    /** (time, code) pairs in memory, written afterwards as little-endian 64-bit integers. */
    private static final class TimeLog {
        private final long[] entries;
        private int size;

        TimeLog(int expected) {
            entries = new long[expected * 2 + 2];
        }

        void add(long timeNs, long code) {
            if (size * 2 + 1 >= entries.length) {
                return;
            }
            entries[size * 2] = timeNs;
            entries[size * 2 + 1] = code;
            size++;
        }

        int size() {
            return size;
        }

        void write(String path) throws IOException {
            ByteBuffer bytes = ByteBuffer.allocate(size * 16).order(ByteOrder.LITTLE_ENDIAN);
            bytes.asLongBuffer().put(entries, 0, size * 2);
            try (FileChannel file = FileChannel.open(Paths.get(path), StandardOpenOption.CREATE,
                    StandardOpenOption.WRITE, StandardOpenOption.TRUNCATE_EXISTING)) {
                while (bytes.hasRemaining()) {
                    file.write(bytes);
                }
            }
        }
    }

    /** The device helper, a child process; a started command's reply is awaited by a thread. */
    private static final class Helper {
        private final Process process;
        private final Writer commands;
        private final BufferedReader replies;
        private volatile boolean done;
        private volatile String reply;
        private Thread waiter;

        Helper(String program) throws IOException {
            process = new ProcessBuilder(program).redirectError(ProcessBuilder.Redirect.INHERIT).start();
            commands = new OutputStreamWriter(process.getOutputStream(), StandardCharsets.UTF_8);
            replies = new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
            if (!"ready".equals(replies.readLine())) {
                throw new IOException("the device helper did not make its devices");
            }
        }

        void start(String command) throws IOException {
            done = false;
            commands.write(command + "\n");
            commands.flush();
            waiter = new Thread(() -> {
                try {
                    reply = replies.readLine();
                } catch (IOException e) {
                    reply = null;
                }
                done = true;
            });
            waiter.start();
        }

        boolean done() {
            return done;
        }

        String finish() throws InterruptedException {
            waiter.join();
            return reply;
        }

        String command(String command) throws IOException, InterruptedException {
            start(command);
            return finish();
        }

        void quit() throws IOException, InterruptedException {
            commands.write("quit\n");
            commands.flush();
            process.waitFor();
        }
    }

    private Cost measureRun(String command, long expected, Poll reader) throws IOException, InterruptedException {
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

    private String runPath(String group, int round, String kind) {
        return directory + "/" + group + "." + round + "." + kind;
    }

    private static void printRun(String group, int round, int window, long sent, long delivered, Cost cost,
            long divisor) {
        System.out.println("RUN " + group + " " + round + " " + window + " " + sent + " " + delivered + " "
                + cost.threadNs + " " + cost.processNs + " " + divisor);
    }

    private static void printTime(String group, long ns) {
        System.out.println("TIME " + group + " " + ns);
    }

    private static void printCount(String group, long[] count, int rounds) {
        System.out.println("COUNT " + group + " " + count[0] + " " + count[1] + " " + count[2] + " " + 3 * rounds
                + " " + 3 * rounds + " " + 2 * rounds);
    }

    // --- Herdpoint ---------------------------------------------------------------------------

    private static int herdMouse(int mice) {
        for (int index = 0; index < mice; index++) {
            if (MOUSE_NAME.equals(Herdpoint.DeviceName(index))) {
                return index;
            }
        }
        return -1;
    }

    private static void drainHerdpoint(HerdpointEvent event) {
        while (Herdpoint.PollEvent(event)) {
            // queued before the run
        }
    }

    private Cost herdMotion(int mouse, int events, int rate, int round, TimeLog arrivals)
            throws IOException, InterruptedException {
        HerdpointEvent event = new HerdpointEvent();
        drainHerdpoint(event);
        return measureRun(motionCommand(events, rate, runPath("mouse.herd", round, "stamps")), events, () -> {
            if (!Herdpoint.PollEvent(event)) {
                return -1;
            }
            if (event.device == mouse && event.type == HerdpointEvent.REL_MOTION && event.item == HerdpointEvent.AXIS_X) {
                arrivals.add(System.nanoTime(), event.value);
            }
            return arrivals.size();
        });
    }

    private long[] herdClicks(int mouse, int rounds, int rate) throws IOException, InterruptedException {
        HerdpointEvent event = new HerdpointEvent();
        drainHerdpoint(event);
        long[] count = new long[3];
        measureRun(clickCommand(rounds, rate), 8L * rounds, () -> {
            if (!Herdpoint.PollEvent(event)) {
                return -1;
            }
            if (event.device == mouse && event.type == HerdpointEvent.BUTTON && event.item <= 2) {
                count[event.value != 0 ? 0 : 1]++;
            } else if (event.device == mouse && event.type == HerdpointEvent.SCROLL) {
                count[2] += Math.abs(event.value);
            }
            return count[0] + count[1] + count[2];
        });
        return count;
    }

    // --- JInput ------------------------------------------------------------------------------

    private static Controller jinputMouse(Controller[] controllers) {
        for (Controller controller : controllers) {
            if (controller.getType() == Controller.Type.MOUSE && MOUSE_NAME.equals(controller.getName())) {
                return controller;
            }
        }
        return null;
    }

    private static void drainJInput(Controller mouse, Event event) {
        mouse.poll();
        EventQueue queue = mouse.getEventQueue();
        while (queue.getNextEvent(event)) {
            // queued before the run
        }
    }

    private Cost jinputMotion(Controller mouse, int events, int rate, int round, TimeLog arrivals)
            throws IOException, InterruptedException {
        Event event = new Event();
        drainJInput(mouse, event);
        EventQueue queue = mouse.getEventQueue();
        return measureRun(motionCommand(events, rate, runPath("mouse.jinput", round, "stamps")), events, () -> {
            mouse.poll();
            boolean found = false;
            while (queue.getNextEvent(event)) {
                found = true;
                if (event.getComponent().getIdentifier() == Component.Identifier.Axis.X) {
                    arrivals.add(System.nanoTime(), (long) event.getValue());
                }
            }
            return found ? arrivals.size() : -1;
        });
    }

    private long[] jinputClicks(Controller mouse, int rounds, int rate) throws IOException, InterruptedException {
        Event event = new Event();
        drainJInput(mouse, event);
        EventQueue queue = mouse.getEventQueue();
        long[] count = new long[3];
        measureRun(clickCommand(rounds, rate), 8L * rounds, () -> {
            mouse.poll();
            boolean found = false;
            while (queue.getNextEvent(event)) {
                found = true;
                Component.Identifier identifier = event.getComponent().getIdentifier();
                if (identifier == Component.Identifier.Button.LEFT || identifier == Component.Identifier.Button.RIGHT
                        || identifier == Component.Identifier.Button.MIDDLE) {
                    count[event.getValue() != 0 ? 0 : 1]++;
                } else if (identifier == Component.Identifier.Axis.Z) {
                    count[2] += (long) Math.abs(event.getValue());
                }
            }
            return found ? count[0] + count[1] + count[2] : -1;
        });
        return count;
    }

    // --- The remote --------------------------------------------------------------------------

    private static long setUpHandset() {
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

    private void getterReports(int flips) throws IOException, InterruptedException {
        for (int round = 0; round <= 1; round++) { // round 0 warms up
            TimeLog arrivals = new TimeLog(flips);
            int[] last = {2};
            Cost cost = measureRun(flipCommand(flips, runPath("reports.getter", round, "stamps")), flips, () -> {
                int code = Handset.x() > 1.5f ? 1 : 2;
                if (code != last[0]) {
                    last[0] = code;
                    arrivals.add(System.nanoTime(), code);
                }
                return arrivals.size();
            });
            if (round > 0) {
                arrivals.write(runPath("reports.getter", round, "arrivals"));
                printRun("reports.getter", round, 2, flips, arrivals.size(), cost, reportsSent(cost.reply));
            }
        }
    }

    private static String motionCommand(int events, int rate, String stamps) {
        return "motion " + events + " " + rate + " " + stamps;
    }

    private static String clickCommand(int rounds, int rate) {
        return "clicks " + rounds + " " + rate;
    }

    private static String flipCommand(int flips, String stamps) {
        return "flips " + flips + " 50 " + stamps;
    }

    private static long reportsSent(String reply) {
        return reply == null ? 0 : Long.parseLong(reply.substring(reply.lastIndexOf(' ') + 1));
    }

    private void run(int events, int rate, int rounds, int clickRounds, int clickRate, int setUpRounds, int flips)
            throws IOException, InterruptedException {
        // Listing: the first call of each in this JVM, each library loading its native code.
        long start = System.nanoTime();
        int mice = Herdpoint.Init();
        printTime("list.herd", System.nanoTime() - start);
        start = System.nanoTime();
        Controller[] controllers = ControllerEnvironment.getDefaultEnvironment().getControllers();
        printTime("list.jinput", System.nanoTime() - start);

        int herd = herdMouse(mice);
        Controller jinput = jinputMouse(controllers);
        if (herd < 0 || jinput == null) {
            throw new IllegalStateException("the helper's mouse: Herdpoint index " + herd + ", JInput " + jinput);
        }
        // Round 0 warms up and is not printed; the two libraries take turns.
        for (int round = 0; round <= rounds; round++) {
            TimeLog herdArrivals = new TimeLog(events);
            Cost herdCost = herdMotion(herd, events, rate, round, herdArrivals);
            TimeLog jinputArrivals = new TimeLog(events);
            Cost jinputCost = jinputMotion(jinput, events, rate, round, jinputArrivals);
            if (round > 0) {
                herdArrivals.write(runPath("mouse.herd", round, "arrivals"));
                printRun("mouse.herd", round, MOTION_WINDOW, events, herdArrivals.size(), herdCost, herdArrivals.size());
                jinputArrivals.write(runPath("mouse.jinput", round, "arrivals"));
                printRun("mouse.jinput", round, MOTION_WINDOW, events, jinputArrivals.size(), jinputCost,
                        jinputArrivals.size());
            }
        }
        printCount("clicks.herd", herdClicks(herd, clickRounds, clickRate), clickRounds);
        printCount("clicks.jinput", jinputClicks(jinput, clickRounds, clickRate), clickRounds);
        Herdpoint.Quit();

        for (int round = 0; round < setUpRounds; round++) {
            long took = setUpHandset();
            if (took < 0) {
                throw new IllegalStateException("the handset found no correct acceleration");
            }
            printTime("setup.herd", took);
            if (round + 1 < setUpRounds) {
                Handset.disconnect();
            }
        }
        getterReports(flips);
        Handset.disconnect();
    }

    /**
     * Runs every Java row.
     *
     * @param args the helper, the directory of the time logs, then the counts of the usage line
     * @throws Exception when a device is missing or the helper fails
     */
    public static void main(String[] args) throws Exception {
        if (args.length != 9) {
            System.err.println("usage: PeerBench HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE"
                    + " SETUP_ROUNDS FLIPS");
            System.exit(2);
        }
        int[] counts = new int[7];
        for (int index = 0; index < counts.length; index++) {
            counts[index] = Integer.parseInt(args[index + 2]);
        }
        Helper helper = new Helper(args[0]);
        new PeerBench(helper, args[1]).run(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5],
                counts[6]);
        helper.quit();
    }
}
