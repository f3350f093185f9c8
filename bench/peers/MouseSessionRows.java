import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseEventType;
import herd.input.MouseSession;
import java.util.Optional;

/**
 * The mouse rows of the herd.input API (see MouseRows): a MouseSession, whose own thread
 * collects the events, read with its non-blocking poll(). Arguments as MouseRows.run takes
 * them.
 */
public final class MouseSessionRows extends MouseRows {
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
     * @param args HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE
     * @throws Exception when the mouse is missing or the helper fails
     */
    public static void main(String[] args) throws Exception {
        MouseSessionRows rows = new MouseSessionRows();
        rows.run("session", args);
        rows.session.close();
    }
}
