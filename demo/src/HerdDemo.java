import herd.input.Button;
import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.MouseSession;
import herd.input.WiiRemote;
import herd.input.RemoteSlot;
import herd.input.RemoteState;

import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.TimeUnit;

/**
 * The demo: opens the first Wii Remote and every mouse through the API {@code herd.input},
 * shows their live state in the terminal for a few seconds and writes a picture of what it
 * saw. With {@code --virtual} it runs on the virtual devices (the libraries of
 * dist/linux-x64-virtual/) and moves them by a short script.
 *
 * <pre>
 * java HerdDemo [--virtual] [--seconds N] [--png FILE] [--fast]
 * </pre>
 * {@code --fast} runs the frames without waiting for real time (the script is frame-timed).
 * Exit status 0 when done, 3 when neither a remote nor a mouse was found, 2 for bad arguments.
 */
public final class HerdDemo {
    static final int NO_DEVICES = 3;
    static final int BAD_ARGUMENTS = 2;
    static final double FRAME_SECONDS = 0.02;
    static final String USAGE = "usage: HerdDemo [--virtual] [--seconds N] [--png FILE] [--fast]\n"
            + "  --seconds N  how long to run, a number of seconds above 0 (default 10)";
    /** In --fast runs, how long a frame waits for the remote to read the script's change. */
    private static final long FAST_FRAME_WAIT_MS = 100;
    /** How long the last events may take to arrive once the frames are over. */
    private static final long LAST_EVENTS_WAIT_MS = 200;

    private boolean virtual;
    private boolean fast;
    private double seconds = 10;
    private File png = new File("herd-demo.png");

    private HerdDemo() {
    }

    public static void main(String[] args) throws Exception {
        System.exit(run(args, System.out, System.console() != null));
    }

    static int run(String[] args, PrintStream out, boolean terminal) throws IOException, InterruptedException {
        HerdDemo demo = new HerdDemo();
        String problem = demo.parse(args);
        if (problem != null) {
            out.println(problem);
            out.println(USAGE);
            return BAD_ARGUMENTS;
        }
        return demo.show(out, terminal);
    }

    /** Reads the arguments; returns what is wrong with them, or null when nothing is. */
    private String parse(String[] args) {
        for (int i = 0; i < args.length; i++) {
            switch (args[i]) {
                case "--virtual":
                    virtual = true;
                    break;
                case "--fast":
                    fast = true;
                    break;
                case "--seconds":
                    if (++i == args.length) {
                        return "--seconds needs a number";
                    }
                    try {
                        seconds = Double.parseDouble(args[i]);
                    } catch (NumberFormatException notANumber) {
                        return "--seconds needs a number, not '" + args[i] + "'";
                    }
                    if (!(seconds > 0) || Double.isInfinite(seconds)) {
                        return "--seconds needs a number above 0, not '" + args[i] + "'";
                    }
                    break;
                case "--png":
                    if (++i == args.length) {
                        return "--png needs a file name";
                    }
                    png = new File(args[i]);
                    break;
                default:
                    return "unknown argument '" + args[i] + "'";
            }
        }
        return null;
    }

    private int show(PrintStream out, boolean terminal) throws IOException, InterruptedException {
        VirtualScript script = null;
        if (virtual) {
            script = new VirtualScript(FRAME_SECONDS);
            script.setUp();
        }
        Optional<WiiRemote> remote = WiiRemote.open(RemoteSlot.FIRST);
        Optional<MouseSession> mice = MouseSession.open();
        try {
            if (!remote.isPresent() && !mice.isPresent()) {
                out.println("No Wii Remote and no mouse found.");
                return NO_DEVICES;
            }
            DemoRecording recording = record(out, terminal, script, remote, mice);
            summarise(out, recording);
            DemoPicture.write(DemoPicture.draw(recording, seconds), png);
            out.println("Picture: " + png.getAbsolutePath());
            return 0;
        } finally {
            remote.ifPresent(WiiRemote::close);
            mice.ifPresent(MouseSession::close);
        }
    }

    private DemoRecording record(PrintStream out, boolean terminal, VirtualScript script, Optional<WiiRemote> remote,
            Optional<MouseSession> mice) throws InterruptedException {
        DemoRecording recording = new DemoRecording();
        out.println(virtual ? "Running on the virtual devices (no real ones needed)." : "Running on the real devices.");
        out.println("Wii Remote: " + (remote.isPresent() ? "open (B held = rumble)" : "none"));
        // The listener runs on the remote's listener thread; rumble may be switched from any.
        remote.ifPresent(open -> open.addButtonListener((button, pressed, state) -> {
            if (button == Button.B) {
                open.rumble(pressed);
            }
        }));
        for (Mouse mouse : mice.map(MouseSession::mice).orElse(Collections.emptyList())) {
            recording.addMouse(mouse.index(), mouse.name());
            out.println("mouse " + mouse.index() + ": " + mouse.name());
        }

        LiveView view = new LiveView(out, terminal);
        int frames = (int) Math.round(seconds / FRAME_SECONDS);
        long startNanos = System.nanoTime();
        RemoteState seen = null;
        for (int frame = 0; frame < frames; frame++) {
            double t = frame * FRAME_SECONDS;
            if (script != null) {
                script.step(frame);
            }
            if (remote.isPresent()) {
                // state() never waits; a --fast run, faster than the remote, lets it catch up.
                seen = fast ? reportAfterStep(remote.get(), seen) : remote.get().state();
                recording.remote.add(new DemoRecording.RemoteSample(t, seen));
            }
            if (mice.isPresent()) {
                // A --fast run lets the mice's reader catch up too: a reader left behind by more
                // than the kernel's buffer loses input, as on a real machine.
                Optional<MouseEvent> first = fast ? mice.get().poll(FAST_FRAME_WAIT_MS, TimeUnit.MILLISECONDS)
                        : mice.get().poll();
                for (Optional<MouseEvent> event = first; event.isPresent(); event = mice.get().poll()) {
                    recording.addEvent(t, event.get());
                }
            }
            view.show(t, remote.isPresent(), recording);
            if (!fast) {
                waitForFrame(startNanos, frame + 1);
            }
        }
        if (mice.isPresent()) {
            double end = frames * FRAME_SECONDS;
            for (Optional<MouseEvent> event = mice.get().poll(LAST_EVENTS_WAIT_MS, TimeUnit.MILLISECONDS);
                    event.isPresent(); event = mice.get().poll(LAST_EVENTS_WAIT_MS, TimeUnit.MILLISECONDS)) {
                recording.addEvent(end, event.get());
            }
        }
        return recording;
    }

    /**
     * A state from a report that surely came after this frame's script step: the second report
     * from now (the one on its way may predate the step), or the next change where the remote's
     * reports are not counted (the fixed handset classes).
     */
    private static RemoteState reportAfterStep(WiiRemote remote, RemoteState seen) throws InterruptedException {
        RemoteState state = remote.state();
        if (state.sequence() == 0) {
            return remote.awaitChange(seen, FAST_FRAME_WAIT_MS, TimeUnit.MILLISECONDS);
        }
        long wanted = state.sequence() + 2;
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(FAST_FRAME_WAIT_MS);
        for (long left = FAST_FRAME_WAIT_MS; state.sequence() < wanted && left > 0;
                left = TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime())) {
            state = remote.awaitChange(state, left, TimeUnit.MILLISECONDS);
        }
        return state;
    }

    private static void waitForFrame(long startNanos, int frame) throws InterruptedException {
        long due = startNanos + (long) (frame * FRAME_SECONDS * 1e9);
        long wait = due - System.nanoTime();
        if (wait > 0) {
            TimeUnit.NANOSECONDS.sleep(wait);
        }
    }

    private static void summarise(PrintStream out, DemoRecording recording) {
        out.println();
        out.println("Events other than motion:");
        for (String line : recording.eventLog) {
            out.println("  " + line);
        }
        out.println("Summary:");
        if (!recording.remote.isEmpty()) {
            summariseRemote(out, recording.remote);
        }
        for (Map.Entry<Integer, DemoRecording.Mouse> entry : recording.mice.entrySet()) {
            DemoRecording.Mouse mouse = entry.getValue();
            int[] n = mouse.eventsByType;
            out.printf("  mouse %d '%s': %d motion, %d absolute, %d button, %d wheel events%s%n", entry.getKey(),
                    mouse.name, n[MouseEventType.RELATIVE_MOTION.ordinal()],
                    n[MouseEventType.ABSOLUTE_MOTION.ordinal()], n[MouseEventType.BUTTON.ordinal()],
                    n[MouseEventType.WHEEL.ordinal()],
                    mouse.unplugged ? ", unplugged" : "");
        }
    }

    private static void summariseRemote(PrintStream out, List<DemoRecording.RemoteSample> samples) {
        boolean[] seen = new boolean[Button.values().length];
        float low = Float.MAX_VALUE;
        float high = -Float.MAX_VALUE;
        int[] dotFrames = new int[DemoRecording.RemoteSample.DOTS];
        int nunchukFrames = 0;
        int stickMoved = 0;
        int zHeld = 0;
        for (DemoRecording.RemoteSample sample : samples) {
            for (int i = 0; i < seen.length; i++) {
                seen[i] |= sample.buttons[i];
            }
            if (!Float.isNaN(sample.x)) {
                low = Math.min(low, sample.x);
                high = Math.max(high, sample.x);
            }
            for (int i = 0; i < dotFrames.length; i++) {
                dotFrames[i] += sample.dotSeen(i) ? 1 : 0;
            }
            if (sample.nunchuk) {
                nunchukFrames++;
                stickMoved += Math.abs(sample.stickX) > 0.5f || Math.abs(sample.stickY) > 0.5f ? 1 : 0;
                zHeld += sample.zButton ? 1 : 0;
            }
        }
        int buttonsSeen = 0;
        for (boolean button : seen) {
            buttonsSeen += button ? 1 : 0;
        }
        out.printf("  remote: %d samples, %d of %d buttons seen pressed, x from %+.2f to %+.2f g,"
                + " dots 1-4 in %d, %d, %d, %d samples%n", samples.size(), buttonsSeen, seen.length, low,
                high, dotFrames[0], dotFrames[1], dotFrames[2], dotFrames[3]);
        out.printf("  nunchuk: in %d samples, stick pushed in %d, Z held in %d%n", nunchukFrames, stickMoved,
                zHeld);
    }
}
