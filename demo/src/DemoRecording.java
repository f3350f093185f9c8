import herd.input.Button;
import herd.input.Dot;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.Nunchuk;
import herd.input.RemoteState;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** Everything the demo saw: samples of the remote and each mouse's events and path. */
final class DemoRecording {
    /** One frame of the remote. */
    static final class RemoteSample {
        static final int DOTS = 4;

        final double seconds;
        final float x, y, z;
        /** The four dots' positions (0..1 of the camera's view) and sizes; NaN where unseen. */
        final float[] dotX = new float[DOTS], dotY = new float[DOTS];
        final int[] dotSize = new int[DOTS];
        final boolean[] buttons;
        /** The Nunchuk's stick and buttons; NaN and false without one. */
        final float stickX, stickY;
        final boolean cButton, zButton;
        final boolean nunchuk;

        RemoteSample(double seconds, RemoteState state) {
            this.seconds = seconds;
            this.x = state.accelerationX();
            this.y = state.accelerationY();
            this.z = state.accelerationZ();
            for (int i = 0; i < DOTS; i++) {
                Dot dot = state.dot(i);
                dotX[i] = dot.visible() ? dot.x() : Float.NaN;
                dotY[i] = dot.visible() ? dot.y() : Float.NaN;
                dotSize[i] = dot.size();
            }
            // In the order of Button: A, B, 1, 2, plus, minus, home, up, down, left, right.
            Button[] all = Button.values();
            this.buttons = new boolean[all.length];
            for (Button button : all) {
                buttons[button.ordinal()] = state.pressed(button);
            }
            Nunchuk attached = state.nunchuk().orElse(null);
            nunchuk = attached != null;
            stickX = nunchuk ? attached.stick().x() : Float.NaN;
            stickY = nunchuk ? attached.stick().y() : Float.NaN;
            cButton = nunchuk && attached.c();
            zButton = nunchuk && attached.z();
        }

        boolean dotSeen(int index) {
            return !Float.isNaN(dotX[index]);
        }
    }

    /** One mouse: its name, its path (relative motion summed up) and its events by type. */
    static final class Mouse {
        final String name;
        final List<int[]> path = new ArrayList<>();
        final int[] eventsByType = new int[MouseEventType.values().length];
        int x, y;
        boolean unplugged;
        String lastEvent = "";

        Mouse(String name) {
            this.name = name;
            path.add(new int[] {0, 0});
        }
    }

    final List<RemoteSample> remote = new ArrayList<>();
    final Map<Integer, Mouse> mice = new LinkedHashMap<>();
    final List<String> eventLog = new ArrayList<>();

    void addMouse(int device, String name) {
        mice.put(device, new Mouse(name));
    }

    void addEvent(double seconds, MouseEvent event) {
        Mouse mouse = mice.computeIfAbsent(event.mouse().index(), index -> new Mouse(event.mouse().name()));
        mouse.eventsByType[event.type().ordinal()]++;
        switch (event.type()) {
            case RELATIVE_MOTION:
                if (event.item() == MouseEvent.AXIS_X) {
                    mouse.x += event.value();
                } else {
                    mouse.y += event.value();
                }
                mouse.path.add(new int[] {mouse.x, mouse.y});
                break;
            case ABSOLUTE_MOTION:
                if (event.item() == MouseEvent.AXIS_X) {
                    mouse.x = event.value();
                } else {
                    mouse.y = event.value();
                }
                mouse.path.add(new int[] {mouse.x, mouse.y});
                break;
            default:
                mouse.unplugged |= event.type() == MouseEventType.UNPLUGGED;
                eventLog.add(String.format("%5.2f s  %s", seconds, event));
                break;
        }
        mouse.lastEvent = event.toString();
    }
}
