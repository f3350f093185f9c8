import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.MousePacket;
import herd.input.MouseSession;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;

/**
 * The mouse rows of the herd.input API (see MouseRows): a MouseSession, whose native thread
 * (herd-mice) drains the mice into its ring, read with its non-blocking poll(), which takes the
 * ring's records on the program's thread; the native thread's CPU time is taken too. Then the session at rest (nothing moving), two mice drained once per 16 ms frame
 * (a first run, then the measured one once the JIT compilers are done, then one with a plain evdev reader beside it;
 * each with peer_stall_watch beside it),
 * and the same JVM at rest with the session closed. Arguments as MouseRows.run takes them,
 * then REST_SECONDS PAIR_RATE PAIR_SECONDS BESIDE_READER (peer_evdev_pair).
 */
public final class MouseSessionRows extends MouseRows {
    /** The session's native reading thread, by its system name. */
    private static final String COLLECTOR = "herd-mice";
    private static final String SECOND_MOUSE = PeerRun.MOUSE_NAME + " 2";
    private static final long FRAME_NS = 16_000_000L;
    private static final long GRACE_NS = 200_000_000L;

    private MouseSession session;
    private int mouse = -1;

    @Override
    boolean list() {
        session = MouseSession.open().orElse(null);
        if (session == null) {
            return false;
        }
        for (Mouse found : session.mice()) {
            if (PeerRun.MOUSE_NAME.equals(found.name())) {
                mouse = found.index();
            }
        }
        return mouse >= 0;
    }

    @Override
    String collectingThread() {
        return COLLECTOR;
    }

    @Override
    void moreRows(PeerRun runs, String[] more) throws IOException, InterruptedException {
        if (more.length != 4) {
            throw new IllegalArgumentException("REST_SECONDS PAIR_RATE PAIR_SECONDS BESIDE_READER expected");
        }
        long restMillis = Integer.parseInt(more[0]) * 1000L;
        drain();
        PeerRun.printRest("rest.session", COLLECTOR, restMillis, 1000);
        readPair(runs.helper(), Integer.parseInt(more[1]), Integer.parseInt(more[2]), more[3]);
        session.close();
        PeerRun.printRest("rest.closed", null, restMillis, 1000);
    }

    /**
     * Both mice at the rate for the seconds, drained once per frame as a game loop would: a first
     * run, the JVM's first of drainPackets() with its compilers at work (information), then, once
     * they are done, the measured run, as the motion rows start after their warm-up; then a third
     * run with a plain evdev reader beside the session (information).
     */
    private void readPair(PeerHelper helper, int rate, int seconds, String besideReader)
            throws IOException, InterruptedException {
        if (!"plugged".equals(helper.command("plug-mouse2")) || secondMouse() == null) {
            throw new IllegalStateException("the session does not see " + SECOND_MOUSE);
        }
        Mouse first = session.mice().get(mouse);
        Mouse second = secondMouse();
        String watcher = new File(new File(besideReader).getParentFile(), "peer_stall_watch").getPath();
        watchingStalls(watcher, "pair.session_cold", () -> readPairOnce(helper, rate, seconds, first, second, "pair.session_cold"));
        PeerRun.awaitIdleCompilers();
        watchingStalls(watcher, "pair.session", () -> readPairOnce(helper, rate, seconds, first, second, "pair.session"));
        watchingStalls(watcher, "pair.session_beside", () -> readPairBeside(helper, rate, seconds, first, second, besideReader));
    }

    /** One run of the pair rows. */
    private interface PairRun {
        void run() throws IOException, InterruptedException;
    }

    /**
     * The run with peer_stall_watch beside it, in a process of its own: a pair_stalls line says
     * how late the machine woke a ready thread on any processor during the run. A reader left
     * waiting for longer than the kernel's buffer of a mouse lasts loses input whatever it does.
     */
    private static void watchingStalls(String watcher, String name, PairRun run) throws IOException, InterruptedException {
        BesideProgram watch = BesideProgram.start("the stall watcher", watcher);
        run.run();
        String[] late = watch.finish("the stall watcher").split(" ");
        if (late.length != 2) {
            throw new IllegalStateException("the stall watcher gave no lateness");
        }
        System.err.println("pair_stalls: " + name + ": a thread pinned to each processor, sleeping 4 ms at a time, woke at worst "
                + Long.parseLong(late[0]) / 1000.0 + " ms late, " + late[1] + " times more than 10 ms late");
    }

    /**
     * A third run with a plain evdev reader of the same two mice beside the session, in a process
     * of its own (peer_evdev_pair --beside): whether a C reader in the same machine loses too.
     */
    private void readPairBeside(PeerHelper helper, int rate, int seconds, Mouse first, Mouse second, String reader)
            throws IOException, InterruptedException {
        BesideProgram beside = BesideProgram.start("the reader beside the session", reader, "--beside");
        readPairOnce(helper, rate, seconds, first, second, "pair.session_beside");
        String counts = beside.finish("the reader beside the session");
        System.out.println("PAIR pair.evdev_beside " + rate + " " + (long) rate * seconds + " " + counts + " 0 0 0");
    }

    /** One run of both mice; PAIR lines GROUP and, for the measured run, its collector's. */
    private void readPairOnce(PeerHelper helper, int rate, int seconds, Mouse first, Mouse second, String name)
            throws IOException, InterruptedException {
        drain();
        long firstDropped = session.droppedPackets(first);
        long secondDropped = session.droppedPackets(second);
        long compiling = PeerRun.compilationMillis();
        long sent = (long) rate * seconds;
        long[] delivered = new long[2];
        List<MousePacket> packets = new ArrayList<>();
        long thread = PeerRun.threadCpuNs();
        long collector = PeerRun.threadCpuNs(COLLECTOR);
        long process = PeerRun.processCpuNs();
        long start = System.nanoTime();
        helper.start("pair " + sent + " " + rate);
        long doneAt = 0;
        for (long frame = 1; delivered[0] + delivered[1] < 2 * sent; frame++) {
            long sleep = start + frame * FRAME_NS - System.nanoTime();
            if (sleep > 0) {
                Thread.sleep(sleep / 1_000_000L, (int) (sleep % 1_000_000L));
            }
            packets.clear();
            session.drainPackets(packets);
            for (MousePacket packet : packets) {
                if (packet.dx() != 0 && packet.mouse() == first) {
                    delivered[0]++;
                } else if (packet.dx() != 0 && packet.mouse() == second) {
                    delivered[1]++;
                }
            }
            if (helper.done()) {
                doneAt = doneAt == 0 ? System.nanoTime() : doneAt;
                if (System.nanoTime() - doneAt > GRACE_NS) {
                    break;
                }
            }
        }
        long threadNs = PeerRun.threadCpuNs() - thread;
        long collectorNs = PeerRun.threadCpuNs(COLLECTOR) - collector;
        long processNs = PeerRun.processCpuNs() - process;
        long wallNs = System.nanoTime() - start;
        helper.finish();
        System.err.println("pair_compilers: " + name + ": the JVM's compilers worked " + (PeerRun.compilationMillis() - compiling)
                + " ms during the run");
        String[] groups = name.equals("pair.session") ? new String[] {name, name + "_collector"} : new String[] {name};
        for (String group : groups) {
            System.out.println("PAIR " + group + " " + rate + " " + sent + " " + delivered[0] + " " + delivered[1] + " "
                    + (session.droppedPackets(first) - firstDropped) + " " + (session.droppedPackets(second) - secondDropped)
                    + " " + (group.endsWith("collector") ? collectorNs : threadNs) + " " + processNs + " " + wallNs);
        }
    }

    /** The second mouse once the session has seen it plugged in, waiting up to 5 s; null if it did not. */
    private Mouse secondMouse() throws InterruptedException {
        for (int tries = 0; tries < 500; tries++) {
            for (Mouse found : session.mice()) {
                if (SECOND_MOUSE.equals(found.name())) {
                    return found;
                }
            }
            Thread.sleep(10);
        }
        return null;
    }

    @Override
    void drain() {
        while (session.poll().isPresent()) {
            // queued before the run
        }
    }

    @Override
    PeerRun.Poll motion(TimeLog arrivals) {
        return () -> {
            Optional<MouseEvent> polled = session.poll();
            if (!polled.isPresent()) {
                return -1;
            }
            MouseEvent event = polled.get();
            if (event.mouse().index() == mouse && event.type() == MouseEventType.RELATIVE_MOTION
                    && event.item() == MouseEvent.AXIS_X) {
                arrivals.add(System.nanoTime(), event.value());
            }
            return arrivals.size();
        };
    }

    @Override
    PeerRun.Poll clicks(long[] count) {
        return () -> {
            Optional<MouseEvent> polled = session.poll();
            if (!polled.isPresent()) {
                return -1;
            }
            MouseEvent event = polled.get();
            if (event.mouse().index() == mouse && event.type() == MouseEventType.BUTTON && event.item() <= 2) {
                count[event.value() != 0 ? 0 : 1]++;
            } else if (event.mouse().index() == mouse && event.type() == MouseEventType.WHEEL) {
                count[2] += Math.abs(event.value());
            }
            return count[0] + count[1] + count[2];
        };
    }

    /**
     * Runs the rows.
     *
     * @param args HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE REST_SECONDS PAIR_RATE
     *        PAIR_SECONDS BESIDE_READER
     * @throws Exception when the mouse is missing or the helper fails
     */
    public static void main(String[] args) throws Exception {
        MouseSessionRows rows = new MouseSessionRows();
        rows.run("session", args);
        rows.session.close();
    }
}
