import herd.input.Button;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.RemoteState;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** Everything the demo saw: samples of the remote and each mouse's events and path. */
final class DemoRecording {
    /** One frame of the remote. */
    static final class RemoteSample {
        final double seconds;
        final float x, y, z;
        final float ir1x, ir1y, ir2x, ir2y;
        final int ir1s, ir2s;
        final boolean[] buttons;

        RemoteSample(double seconds, RemoteState state) {
            this.seconds = seconds;
            this.x = state.accelerationX();
            this.y = state.accelerationY();
            this.z = state.accelerationZ();
            this.ir1x = state.firstDot().x();
            this.ir1y = state.firstDot().y();
            this.ir1s = state.firstDot().size();
            this.ir2x = state.secondDot().x();
            this.ir2y = state.secondDot().y();
            this.ir2s = state.secondDot().size();
            // In the order of Button: A, B, 1, 2, plus, minus, home, up, down, left, right.
            Button[] all = Button.values();
            this.buttons = new boolean[all.length];
            for (Button button : all) {
                buttons[button.ordinal()] = state.pressed(button);
            }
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
