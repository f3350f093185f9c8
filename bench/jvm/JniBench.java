import gesture.Handset;
import gesture.VirtualDevices;

import herd.input.Button;
import herd.input.Dot;
import herd.input.WiiRemote;
import herd.input.RemoteSlot;
import herd.input.RemoteState;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.TimeUnit;

/**
 * The JVM half of the benchmark table: each handset getter that reads no input against an
 * empty native of the same signature, and {@code PollEvent} with a queued event against the
 * JNI work it must do for one event; a whole frame's read of a {@link WiiRemote}'s snapshot against
 * one empty native call. All run in one JVM over the virtual-devices flavour;
 * each round times ours and its floor back to back, after warm-up rounds, and the table gives
 * the median of the rounds. Prints one ROW line per path.
 */
public final class JniBench {
    private static final int GETTER_CALLS = 200_000;
    private static final int POLL_CALLS = 20_000;
    // The ring holds at most 1023 events.
    private static final int POLL_BATCH = 1000;
    private static final int WARM_UP_ROUNDS = 5;
    private static final int ROUNDS = 11;
    /** The goal ratio of a row shown for information. */
    private static final double INFORMATION = -1;

    private static int sink;
    private static final HerdpointEvent EVENT = new HerdpointEvent();
    private static final Button[] BUTTONS = Button.values();
    /** The second remote, read by its own thread, for the snapshot path. */
    private static WiiRemote secondRemote;

    private JniBench() {
    }

    /** Times `calls` calls of one path, in nanoseconds. */
    private interface Timed {
        long run(int calls);
    }

    private static final class Path {
        final String name;
        final Timed ours;
        final Timed floor;
        final int calls;
        final double goalRatio;
        final String goal;
        final double[] oursPerCall = new double[ROUNDS];
        final double[] floorPerCall = new double[ROUNDS];

        Path(String name, Timed ours, Timed floor, int calls, double goalRatio, String goal) {
            this.name = name;
            this.ours = ours;
            this.floor = floor;
            this.calls = calls;
            this.goalRatio = goalRatio;
            this.goal = goal;
        }
    }

    /**
     * Runs every path and prints the rows.
     *
     * @param args none
     */
    public static void main(String[] args) {
        System.load(System.getProperty("herdbench.floorLibrary"));
        setUpDevices();
        List<Path> paths = paths();
        for (int round = 0; round < WARM_UP_ROUNDS; ++round) {
            for (Path path : paths) {
                path.ours.run(path.calls);
                path.floor.run(path.calls);
            }
        }
        for (int round = 0; round < ROUNDS; ++round) {
            for (Path path : paths) {
                path.oursPerCall[round] = path.ours.run(path.calls) / (double) path.calls;
                path.floorPerCall[round] = path.floor.run(path.calls) / (double) path.calls;
            }
        }
        for (Path path : paths) {
            printRow(path, median(path.oursPerCall), median(path.floorPerCall));
        }
        VirtualDevices.holdHidInput(false);
        if (!secondRemote.connected()) {
            throw new IllegalStateException("the second remote went while its input was held back");
        }
        Herdpoint.Quit();
        Handset.disconnect();
        secondRemote.close();
        if (sink == 42) {
            System.err.println("(sink)");
        }
    }

    private static void setUpDevices() {
        VirtualDevices.reset();
        int remote = VirtualDevices.addRemote(false);
        VirtualDevices.setButtons(remote, VirtualDevices.BUTTON_A | VirtualDevices.BUTTON_HOME);
        VirtualDevices.setDot(remote, 0, 512, 384, 3);
        VirtualDevices.setDot(remote, 1, 300, 200, 2);
        int second = VirtualDevices.addRemote(false);
        VirtualDevices.setButtons(second, VirtualDevices.BUTTON_B);
        VirtualDevices.setDot(second, 0, 100, 700, 4);
        VirtualDevices.addMouse("Benchmark mouse");
        BenchFloor.quietSimulators();
        if (!Handset.init() || Float.isNaN(Handset.x()) || Herdpoint.Init() != 1) {
            throw new IllegalStateException("the virtual devices did not start");
        }
        secondRemote = WiiRemote.open(RemoteSlot.SECOND)
                .orElseThrow(() -> new IllegalStateException("no second remote"));
        try {
            RemoteState state = secondRemote.state();
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(5);
            while (!state.hasData() && System.nanoTime() < deadline) {
                state = secondRemote.awaitChange(state, 100, TimeUnit.MILLISECONDS);
            }
            if (!state.hasData()) {
                throw new IllegalStateException("the second remote sent no report");
            }
        } catch (InterruptedException e) {
            throw new IllegalStateException(e);
        }
        // The virtual remotes live on a simulated clock: a report is there whenever the second
        // remote's reading thread asks, about a million a second, and each read takes the
        // simulated world's lock, which every Herdpoint call takes too. Held back, the paths
        // see what a remote's 100 reports a second leave them: no report between two reads.
        VirtualDevices.holdHidInput(true);
    }

    private static List<Path> paths() {
        String getterGoal = "<= 1.5x empty native";
        List<Path> paths = new ArrayList<>();
        paths.add(new Path("Handset.a()", JniBench::a, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.b()", JniBench::b, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.up()", JniBench::up, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.down()", JniBench::down, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.left()", JniBench::left, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.right()", JniBench::right, JniBench::emptyBoolean, GETTER_CALLS, 1.5,
                getterGoal));
        paths.add(new Path("Handset.one()", JniBench::one, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.two()", JniBench::two, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.minus()", JniBench::minus, JniBench::emptyBoolean, GETTER_CALLS, 1.5,
                getterGoal));
        paths.add(new Path("Handset.plus()", JniBench::plus, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.home()", JniBench::home, JniBench::emptyBoolean, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.ir1y()", JniBench::ir1y, JniBench::emptyFloat, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.ir1s()", JniBench::ir1s, JniBench::emptyInt, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.ir2x()", JniBench::ir2x, JniBench::emptyFloat, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.ir2y()", JniBench::ir2y, JniBench::emptyFloat, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Handset.ir2s()", JniBench::ir2s, JniBench::emptyInt, GETTER_CALLS, 1.5, getterGoal));
        paths.add(new Path("Herdpoint.PollEvent() with a queued event", JniBench::pollEvents, JniBench::fillEvents,
                POLL_CALLS, 1.3, "<= 1.3x the JNI work for one event"));
        paths.add(new Path("WiiRemote.state(): a whole frame's read (11 buttons, 3 axes, 2 dots with sizes), no report"
                + " since the last read", JniBench::readFrames, JniBench::emptyFloat, GETTER_CALLS, 1.5,
                "<= 1.5x one empty native, as for one getter"));
        paths.add(new Path("the same while the virtual remote streams on its simulated clock (a report as soon as"
                + " the reading thread asks: a new state every few dozen reads)", JniBench::readFramesWhileStreaming,
                JniBench::emptyFloat, GETTER_CALLS, INFORMATION, "(information)"));
        return paths;
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }

    private static void printRow(Path path, double ours, double floor) {
        double ratio = ours / floor;
        String verdict = path.goalRatio == INFORMATION ? "-" : ratio <= path.goalRatio ? "met" : "MISSED";
        System.out.println(String.format(Locale.ROOT, "ROW\t%s\t%.4g\t%.4g\tns\t%.2f\t%s\t%s", path.name, ours, floor,
                ratio, path.goal, verdict));
    }

    // One loop per native method, so that each call site stays monomorphic.

    private static long a(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.a()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long b(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.b()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long up(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.up()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long down(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.down()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long left(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.left()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long right(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.right()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long one(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.one()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long two(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.two()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long minus(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.minus()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long plus(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.plus()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long home(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (Handset.home()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long emptyBoolean(int calls) {
        long start = System.nanoTime();
        int count = 0;
        for (int i = 0; i < calls; ++i) {
            if (BenchFloor.emptyBoolean()) {
                ++count;
            }
        }
        sink += count;
        return System.nanoTime() - start;
    }

    private static long ir1y(int calls) {
        long start = System.nanoTime();
        float sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += Handset.ir1y();
        }
        sink += (int) sum;
        return System.nanoTime() - start;
    }

    private static long ir2x(int calls) {
        long start = System.nanoTime();
        float sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += Handset.ir2x();
        }
        sink += (int) sum;
        return System.nanoTime() - start;
    }

    private static long ir2y(int calls) {
        long start = System.nanoTime();
        float sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += Handset.ir2y();
        }
        sink += (int) sum;
        return System.nanoTime() - start;
    }

    /** Everything a frame loop reads of a remote, from one snapshot. */
    /** The frame read with the virtual remote's input flowing, as it is held back for every other path. */
    private static long readFramesWhileStreaming(int calls) {
        VirtualDevices.holdHidInput(false);
        try {
            return readFrames(calls);
        } finally {
            VirtualDevices.holdHidInput(true);
        }
    }

    private static long readFrames(int calls) {
        long start = System.nanoTime();
        // Mixed by exclusive or, so that the loop is not one long chain of float additions.
        int mix = 0;
        for (int i = 0; i < calls; ++i) {
            RemoteState state = secondRemote.state();
            for (Button button : BUTTONS) {
                mix ^= state.pressed(button) ? button.ordinal() : 0;
            }
            Dot first = state.firstDot();
            Dot second = state.secondDot();
            mix ^= Float.floatToRawIntBits(state.accelerationX()) ^ Float.floatToRawIntBits(state.accelerationY())
                    ^ Float.floatToRawIntBits(state.accelerationZ()) ^ Float.floatToRawIntBits(first.x())
                    ^ Float.floatToRawIntBits(first.y()) ^ first.size() ^ Float.floatToRawIntBits(second.x())
                    ^ Float.floatToRawIntBits(second.y()) ^ second.size();
        }
        sink += mix;
        return System.nanoTime() - start;
    }

    private static long emptyFloat(int calls) {
        long start = System.nanoTime();
        float sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += BenchFloor.emptyFloat();
        }
        sink += (int) sum;
        return System.nanoTime() - start;
    }

    private static long ir1s(int calls) {
        long start = System.nanoTime();
        int sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += Handset.ir1s();
        }
        sink += sum;
        return System.nanoTime() - start;
    }

    private static long ir2s(int calls) {
        long start = System.nanoTime();
        int sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += Handset.ir2s();
        }
        sink += sum;
        return System.nanoTime() - start;
    }

    private static long emptyInt(int calls) {
        long start = System.nanoTime();
        int sum = 0;
        for (int i = 0; i < calls; ++i) {
            sum += BenchFloor.emptyInt();
        }
        sink += sum;
        return System.nanoTime() - start;
    }

    // PollEvent takes queued events only: each batch of packets is posted and pumped into
    // the ring first (the pumping poll takes one), outside the timed loop.
    private static long pollEvents(int calls) {
        long elapsed = 0;
        for (int done = 0; done < calls; done += POLL_BATCH) {
            for (int i = 0; i <= POLL_BATCH; ++i) {
                VirtualDevices.postMouse(0, 0, 0, 0, 1, 0);
            }
            Herdpoint.PollEvent(EVENT);
            int taken = 0;
            long start = System.nanoTime();
            for (int i = 0; i < POLL_BATCH; ++i) {
                if (Herdpoint.PollEvent(EVENT)) {
                    ++taken;
                }
            }
            elapsed += System.nanoTime() - start;
            if (taken != POLL_BATCH) {
                throw new IllegalStateException("PollEvent found " + taken + " of " + POLL_BATCH + " events");
            }
        }
        return elapsed;
    }

    private static long fillEvents(int calls) {
        long elapsed = 0;
        for (int done = 0; done < calls; done += POLL_BATCH) {
            int filled = 0;
            long start = System.nanoTime();
            for (int i = 0; i < POLL_BATCH; ++i) {
                if (BenchFloor.fillEvent(EVENT)) {
                    ++filled;
                }
            }
            elapsed += System.nanoTime() - start;
            sink += filled;
        }
        return elapsed;
    }
}
