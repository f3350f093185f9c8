import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/**
 * The floor of a Java mouse library (see MouseRows): the plain evdev reader's loop written in
 * Java, one JNI call a read() of the event device into a direct buffer and the events parsed
 * in place, on the reading thread, with no queue, no objects per event and no thread of its
 * own. What a JVM and the least work a Java reader can do cost, in the same machine as the
 * libraries. Arguments as MouseRows.run takes them.
 */
public final class JvmReaderRows extends MouseRows {
    private static final int EV_KEY = 1;
    private static final int EV_REL = 2;
    private static final int REL_X = 0;
    private static final int REL_WHEEL = 8;
    private static final int BTN_LEFT = 0x110;
    private static final int BTN_MIDDLE = 0x112;

    static {
        System.loadLibrary("peer_jvm_reader");
    }

    private final int eventBytes = eventBytes();
    // An input_event: a timeval, then its type, code and value.
    private final int typeAt = eventBytes - 8;
    private final ByteBuffer buffer = ByteBuffer.allocateDirect(64 * eventBytes).order(ByteOrder.nativeOrder());
    private int fd = -1;

    private static native int openMouse(String name);

    private static native int eventBytes();

    private static native int read(int fd, ByteBuffer into);

    /** What one read() brought, in bytes; 0 for nothing. */
    private int readOnce() {
        int got = read(fd, buffer);
        if (got < 0) {
            throw new IllegalStateException("the mouse could not be read");
        }
        return got;
    }

    @Override
    boolean list() {
        fd = openMouse(PeerRun.MOUSE_NAME);
        return fd >= 0;
    }

    @Override
    void drain() {
        while (readOnce() > 0) {
            // queued before the run
        }
    }

    @Override
    PeerRun.Poll motion(TimeLog arrivals) {
        return () -> {
            int got = readOnce();
            if (got == 0) {
                return -1;
            }
            for (int at = 0; at < got; at += eventBytes) {
                if (buffer.getShort(at + typeAt) == EV_REL && buffer.getShort(at + typeAt + 2) == REL_X) {
                    arrivals.add(System.nanoTime(), buffer.getInt(at + typeAt + 4));
                }
            }
            return arrivals.size();
        };
    }

    @Override
    PeerRun.Poll clicks(long[] count) {
        return () -> {
            int got = readOnce();
            if (got == 0) {
                return -1;
            }
            for (int at = 0; at < got; at += eventBytes) {
                int type = buffer.getShort(at + typeAt);
                int code = buffer.getShort(at + typeAt + 2);
                int value = buffer.getInt(at + typeAt + 4);
                if (type == EV_KEY && code >= BTN_LEFT && code <= BTN_MIDDLE) {
                    count[value != 0 ? 0 : 1]++;
                } else if (type == EV_REL && code == REL_WHEEL) {
                    count[2] += Math.abs(value);
                }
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
        new JvmReaderRows().run("jvm_reader", args);
    }
}
