import net.java.games.input.Component;
import net.java.games.input.Controller;
import net.java.games.input.ControllerEnvironment;
import net.java.games.input.Event;
import net.java.games.input.EventQueue;

/**
 * The mouse rows of JInput (see MouseRows) through its public API: the default environment's
 * controllers, the helper's mouse polled with Controller.poll() and read from its EventQueue
 * of the default size. Arguments as MouseRows.run takes them.
 */
public final class JInputRows extends MouseRows {
    private final Event event = new Event();
    private Controller mouse;
    private EventQueue queue;

    @Override
    boolean list() {
        for (Controller controller : ControllerEnvironment.getDefaultEnvironment().getControllers()) {
            if (controller.getType() == Controller.Type.MOUSE && PeerRun.MOUSE_NAME.equals(controller.getName())) {
                mouse = controller;
                queue = controller.getEventQueue();
            }
        }
        return mouse != null;
    }

    @Override
    void drain() {
        mouse.poll();
        while (queue.getNextEvent(event)) {
            // queued before the run
        }
    }

    @Override
    PeerRun.Poll motion(TimeLog arrivals) {
        return () -> {
            mouse.poll();
            boolean found = false;
            while (queue.getNextEvent(event)) {
                found = true;
                if (event.getComponent().getIdentifier() == Component.Identifier.Axis.X) {
                    arrivals.add(System.nanoTime(), (long) event.getValue());
                }
            }
            return found ? arrivals.size() : -1;
        };
    }

    @Override
    PeerRun.Poll clicks(long[] count) {
        return () -> {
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
        };
    }

    /**
     * Runs the rows.
     *
     * @param args HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE
     * @throws Exception when the mouse is missing or the helper fails
     */
    public static void main(String[] args) throws Exception {
        new JInputRows().run("jinput", args);
    }
}
