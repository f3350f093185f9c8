import java.io.PrintStream;
import java.util.Map;

/**
 * The compact terminal view: on a terminal a block of lines redrawn in place, otherwise (a log,
 * a pipe) one block per second.
 */
final class LiveView {
    private static final String[] BUTTON_LABELS = {"A", "B", "1", "2", "+", "-", "H", "U", "D", "L", "R"};

    private final PrintStream out;
    private final boolean redraw;
    private int linesDrawn;
    private double lastPrinted = -1;

    LiveView(PrintStream out, boolean terminal) {
        this.out = out;
        this.redraw = terminal;
    }

    void show(double seconds, boolean remoteOpen, DemoRecording recording) {
        if (!redraw && seconds - lastPrinted < 1.0) {
            return;
        }
        lastPrinted = seconds;
        StringBuilder block = new StringBuilder();
        block.append(String.format("t=%5.2f s%n", seconds));
        if (remoteOpen && !recording.remote.isEmpty()) {
            block.append(remoteLine(recording.remote.get(recording.remote.size() - 1))).append('\n');
        } else {
            block.append("remote: none\n");
        }
        for (Map.Entry<Integer, DemoRecording.Mouse> entry : recording.mice.entrySet()) {
            DemoRecording.Mouse mouse = entry.getValue();
            block.append(String.format("mouse %d %-28s at (%5d,%5d)%s  %s%n", entry.getKey(),
                    quoted(mouse.name), mouse.x, mouse.y, mouse.unplugged ? " UNPLUGGED" : "", mouse.lastEvent));
        }
        if (redraw && linesDrawn > 0) {
            out.print("\033[" + linesDrawn + "F\033[J");
        }
        out.print(block);
        out.flush();
        linesDrawn = block.toString().split("\n", -1).length - 1;
    }

    static String remoteLine(DemoRecording.RemoteSample sample) {
        StringBuilder pressed = new StringBuilder();
        for (int i = 0; i < BUTTON_LABELS.length; i++) {
            pressed.append(sample.buttons[i] ? BUTTON_LABELS[i] : ".");
        }
        StringBuilder line = new StringBuilder(String.format("remote [%s] acc x=%+5.2f y=%+5.2f z=%+5.2f g ", pressed,
                sample.x, sample.y, sample.z));
        for (int i = 0; i < DemoRecording.RemoteSample.DOTS; i++) {
            line.append(" ir").append(i + 1).append(' ').append(dot(sample, i));
        }
        if (sample.nunchuk) {
            line.append(String.format("%n       nunchuk stick (%+5.2f, %+5.2f) %s%s", sample.stickX, sample.stickY,
                    sample.cButton ? "C" : ".", sample.zButton ? "Z" : "."));
        }
        return line.toString();
    }

    private static String dot(DemoRecording.RemoteSample sample, int index) {
        if (!sample.dotSeen(index)) {
            return "(  -  ,  -  )   ";
        }
        int size = sample.dotSize[index];
        return String.format("(%5.3f,%5.3f) %s", sample.dotX[index], sample.dotY[index],
                size >= 0 ? String.format("s%-2d", size) : "   ");
    }

    private static String quoted(String name) {
        String shown = name == null ? "?" : name;
        if (shown.length() > 26) {
            shown = shown.substring(0, 25) + "~";
        }
        return "'" + shown + "'";
    }
}
