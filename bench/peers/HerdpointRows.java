/** The mouse rows of Herdpoint (see MouseRows); arguments as MouseRows.run takes them. */
public final class HerdpointRows extends MouseRows {
    private final HerdpointEvent event = new HerdpointEvent();
    private int mouse = -1;

    @Override
    boolean list() {
        int mice = Herdpoint.Init();
        for (int index = 0; index < mice; index++) {
            if (PeerRun.MOUSE_NAME.equals(Herdpoint.DeviceName(index))) {
                mouse = index;
            }
        }
        return mouse >= 0;
    }

    @Override
    void drain() {
        while (Herdpoint.PollEvent(event)) {
            // queued before the run
        }
    }

    @Override
    PeerRun.Poll motion(TimeLog arrivals) {
        return () -> {
            if (!Herdpoint.PollEvent(event)) {
                return -1;
            }
            if (event.device == mouse && event.type == HerdpointEvent.REL_MOTION && event.item == HerdpointEvent.AXIS_X) {
                arrivals.add(System.nanoTime(), event.value);
            }
            return arrivals.size();
        };
    }

    @Override
    PeerRun.Poll clicks(long[] count) {
        return () -> {
            if (!Herdpoint.PollEvent(event)) {
                return -1;
            }
            if (event.device == mouse && event.type == HerdpointEvent.BUTTON && event.item <= 2) {
                count[event.value != 0 ? 0 : 1]++;
            } else if (event.device == mouse && event.type == HerdpointEvent.SCROLL) {
                count[2] += Math.abs(event.value);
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
        new HerdpointRows().run("herd", args);
        Herdpoint.Quit();
    }
}
