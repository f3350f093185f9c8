package herd.input;

import gesture.NativeLibrary;

import java.nio.ByteBuffer;

/**
 * The native methods of the library {@code herdinput} for mice: one session per process,
 * whose records (a mouse added, a mouse removed, one packet of a mouse) are written into a
 * direct buffer, each {@link #RECORD_SIZE} bytes in the machine's byte order.
 */
final class NativeMice {
    static final int RECORD_SIZE = 56;
    static final int RECORD_ADDED = 1;
    static final int RECORD_REMOVED = 2;
    static final int RECORD_PACKET = 3;

    static final int AT_KIND = 0;
    static final int AT_MOUSE = 4;
    static final int AT_TIME = 8;
    static final int AT_DX = 16;
    static final int AT_DY = 20;
    static final int AT_WHEEL = 24;
    static final int AT_HORIZONTAL_WHEEL = 28;
    static final int AT_BUTTONS = 32;
    static final int AT_CHANGED = 36;
    static final int AT_FLAGS = 40;
    static final int AT_ABSOLUTE_X = 44;
    static final int AT_ABSOLUTE_Y = 48;
    static final int AT_BUS = 16;
    static final int AT_VENDOR = 20;
    static final int AT_PRODUCT = 24;
    static final int AT_MIN_X = 32;
    static final int AT_MAX_X = 36;
    static final int AT_MIN_Y = 40;
    static final int AT_MAX_Y = 44;
    static final int AT_HELD = 48;

    static final int FLAG_ABSOLUTE_X = 1;
    static final int FLAG_ABSOLUTE_Y = 2;
    static final int FLAG_AFTER_LOSS = 4;

    static {
        NativeLibrary.load("herdinput");
    }

    private NativeMice() {
    }

    /** Loads the library; the first call does, later ones do nothing. */
    static void load() {
        // The static initialiser has run.
    }

    /** Starts the session with the mice present now; false when one runs or the system refuses. */
    static native boolean start();

    /**
     * Writes the waiting records into the buffer, waiting up to timeoutNanos (forever when
     * negative) for the first one or a {@link #wake()}.
     *
     * @return the number of records; 0 after a time-out or a wake-up; -1 when no session runs
     */
    static native int collect(ByteBuffer buffer, long timeoutNanos);

    /** Ends a waiting {@link #collect}, or the next one. */
    static native void wake();

    static native void stop();

    /** The name of a mouse just reported added, or null. */
    static native String name(int mouse);

    /** The system's physical path of the mouse (for example its USB port), or null. */
    static native String path(int mouse);

    /** The mouse's unique id (often its serial number), empty when it has none, or null. */
    static native String serial(int mouse);
}
