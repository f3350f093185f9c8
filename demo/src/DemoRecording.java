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

        RemoteSample(double seconds, float x, float y, float z, float ir1x, float ir1y, int ir1s,
                float ir2x, float ir2y, int ir2s, boolean[] buttons) {
            this.seconds = seconds;
            this.x = x;
            this.y = y;
            this.z = z;
            this.ir1x = ir1x;
            this.ir1y = ir1y;
            this.ir1s = ir1s;
            this.ir2x = ir2x;
            this.ir2y = ir2y;
            this.ir2s = ir2s;
            this.buttons = buttons;
        }
    }

    /** One mouse: its name, its path (relative motion summed up) and its events by type. */
    static final class Mouse {
        final String name;
        final List<int[]> path = new ArrayList<>();
        final int[] eventsByType = new int[5];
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

    void addEvent(double seconds, HerdpointEvent event) {
        Mouse mouse = mice.computeIfAbsent(event.device, device -> new Mouse("device " + device));
        if (event.type >= 0 && event.type < mouse.eventsByType.length) {
            mouse.eventsByType[event.type]++;
        }
        switch (event.type) {
            case HerdpointEvent.REL_MOTION:
                if (event.item == HerdpointEvent.AXIS_X) {
                    mouse.x += event.value;
                } else {
                    mouse.y += event.value;
                }
                mouse.path.add(new int[] {mouse.x, mouse.y});
                break;
            case HerdpointEvent.ABS_MOTION:
                if (event.item == HerdpointEvent.AXIS_X) {
                    mouse.x = event.value;
                } else {
                    mouse.y = event.value;
                }
                mouse.path.add(new int[] {mouse.x, mouse.y});
                break;
            case HerdpointEvent.DISCONNECT:
                mouse.unplugged = true;
                break;
            default:
                break;
        }
        mouse.lastEvent = event.toString();
        if (event.type != HerdpointEvent.REL_MOTION && event.type != HerdpointEvent.ABS_MOTION) {
            eventLog.add(String.format("%5.2f s  %s", seconds, event));
        }
    }
}
