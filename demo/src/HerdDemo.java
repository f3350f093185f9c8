import gesture.Handset;

import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.util.Map;

/**
 * The demo: opens the first Wii Remote and every mouse, shows their live state in the terminal
 * for a few seconds and writes a picture of what it saw. With {@code --virtual} it runs on the
 * virtual devices (the libraries of dist/linux-x64-virtual/) and moves them by a short script.
 *
 * <pre>
 * java HerdDemo [--virtual] [--seconds N] [--png FILE] [--fast]
 * </pre>
 * {@code --fast} runs the frames without waiting for real time (the script is frame-timed).
 * Exit status 0 when done, 3 when neither a remote nor a mouse was found, 2 for bad arguments.
 */
public final class HerdDemo {
    static final int NO_DEVICES = 3;
    static final double FRAME_SECONDS = 0.02;
    private static final int MOST_EVENTS_PER_FRAME = 4096;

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
        if (!demo.parse(args)) {
            out.println("usage: HerdDemo [--virtual] [--seconds N] [--png FILE] [--fast]");
            return 2;
        }
        return demo.show(out, terminal);
    }

    private boolean parse(String[] args) {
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
                        return false;
                    }
                    seconds = Double.parseDouble(args[i]);
                    break;
                case "--png":
                    if (++i == args.length) {
                        return false;
                    }
                    png = new File(args[i]);
                    break;
                default:
                    return false;
            }
        }
        return seconds > 0;
    }

    private int show(PrintStream out, boolean terminal) throws IOException, InterruptedException {
        VirtualScript script = null;
        if (virtual) {
            script = new VirtualScript(FRAME_SECONDS);
            script.setUp();
        }
        boolean remoteOpen = Handset.init();
        if (remoteOpen) {
            // The remote first answers the set-up (one acknowledgement per memory write).
            for (int i = 0; i < 10; i++) {
                Handset.ir1x();
            }
        }
        int mouseCount = Herdpoint.Init();
        if (!remoteOpen && mouseCount <= 0) {
            out.println("No Wii Remote and no mouse found.");
            Handset.disconnect();
            return NO_DEVICES;
        }
        DemoRecording recording = new DemoRecording();
        out.println(virtual ? "Running on the virtual devices (no real ones needed)." : "Running on the real devices.");
        out.println("Wii Remote: " + (remoteOpen ? "open (B held = rumble)" : "none"));
        for (int i = 0; i < mouseCount; i++) {
            String name = Herdpoint.DeviceName(i);
            recording.addMouse(i, name);
            out.println("mouse " + i + ": " + name);
        }

        LiveView view = new LiveView(out, terminal);
        HerdpointEvent event = new HerdpointEvent();
        int frames = (int) Math.round(seconds / FRAME_SECONDS);
        long startNanos = System.nanoTime();
        try {
            for (int frame = 0; frame < frames; frame++) {
                double t = frame * FRAME_SECONDS;
                if (script != null) {
                    script.step(frame);
                }
                if (remoteOpen) {
                    recording.remote.add(sampleRemote(t));
                }
                for (int n = 0; n < MOST_EVENTS_PER_FRAME && Herdpoint.PollEvent(event); n++) {
                    recording.addEvent(t, event);
                }
                view.show(t, remoteOpen, recording);
                if (!fast) {
                    long due = startNanos + (long) ((frame + 1) * FRAME_SECONDS * 1e9);
                    long wait = due - System.nanoTime();
                    if (wait > 0) {
                        Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
                    }
                }
            }
        } finally {
            if (remoteOpen) {
                Handset.vibrate(false);
                Handset.disconnect();
            }
            Herdpoint.Quit();
        }

        summarise(out, recording);
        DemoPicture.write(DemoPicture.draw(recording, seconds), png);
        out.println("Picture: " + png.getAbsolutePath());
        return 0;
    }

    private static DemoRecording.RemoteSample sampleRemote(double t) {
        float x = Handset.x();
        float y = Handset.y();
        float z = Handset.z();
        float ir1x = Handset.ir1x();
        float ir1y = Handset.ir1y();
        float ir2x = Handset.ir2x();
        float ir2y = Handset.ir2y();
        boolean[] buttons = {Handset.a(), Handset.b(), Handset.one(), Handset.two(), Handset.plus(),
            Handset.minus(), Handset.home(), Handset.up(), Handset.down(), Handset.left(), Handset.right()};
        Handset.vibrate(buttons[1]);
        return new DemoRecording.RemoteSample(t, x, y, z, ir1x, ir1y, Handset.ir1s(), ir2x, ir2y, Handset.ir2s(),
                buttons);
    }

    private static void summarise(PrintStream out, DemoRecording recording) {
        out.println();
        out.println("Events other than motion:");
        for (String line : recording.eventLog) {
            out.println("  " + line);
        }
        out.println("Summary:");
        if (!recording.remote.isEmpty()) {
            boolean[] seen = new boolean[11];
            float low = Float.MAX_VALUE;
            float high = -Float.MAX_VALUE;
            int dotFrames = 0;
            for (DemoRecording.RemoteSample sample : recording.remote) {
                for (int i = 0; i < seen.length; i++) {
                    seen[i] |= sample.buttons[i];
                }
                if (!Float.isNaN(sample.x)) {
                    low = Math.min(low, sample.x);
                    high = Math.max(high, sample.x);
                }
                if (sample.ir1x != 0.0f || sample.ir1y != 0.0f) {
                    dotFrames++;
                }
            }
            int buttonsSeen = 0;
            for (boolean button : seen) {
                buttonsSeen += button ? 1 : 0;
            }
            out.printf("  remote: %d samples, %d of 11 buttons seen pressed, x from %+.2f to %+.2f g, dot 1 in %d samples%n",
                    recording.remote.size(), buttonsSeen, low, high, dotFrames);
        }
        for (Map.Entry<Integer, DemoRecording.Mouse> entry : recording.mice.entrySet()) {
            DemoRecording.Mouse mouse = entry.getValue();
            int[] n = mouse.eventsByType;
            out.printf("  mouse %d '%s': %d motion, %d absolute, %d button, %d scroll events%s%n", entry.getKey(),
                    mouse.name, n[HerdpointEvent.REL_MOTION], n[HerdpointEvent.ABS_MOTION], n[HerdpointEvent.BUTTON],
                    n[HerdpointEvent.SCROLL], mouse.unplugged ? ", unplugged" : "");
        }
    }
}
