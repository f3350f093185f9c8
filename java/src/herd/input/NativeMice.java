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
    static final int RECORD_CAPTURE = 4;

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
    static final int AT_CAPTURE_HELD = 16;

    static final int FLAG_ABSOLUTE_X = 1;
    static final int FLAG_ABSOLUTE_Y = 2;
    static final int FLAG_AFTER_LOSS = 4;
    static final int FLAG_VIRTUAL_DESKTOP = 8;

    /**
     * Why the library did not load, or null when it did: the first attempt's outcome, kept, so
     * that a failed load does not leave this class unusable (each later use would otherwise
     * throw NoClassDefFoundError).
     */
    private static final LinkageError UNAVAILABLE = loadOnce();

    private NativeMice() {
    }

    private static LinkageError loadOnce() {
        try {
            NativeLibrary.load("herdinput");
            return null;
        } catch (LinkageError failure) {
            return failure;
        }
    }

    /**
     * Makes sure the library is loaded; the first call loads it.
     *
     * @throws UnsatisfiedLinkError on every call when the first load failed, with its message
     */
    static void load() {
        if (UNAVAILABLE != null) {
            UnsatisfiedLinkError again = new UnsatisfiedLinkError(UNAVAILABLE.getMessage());
            again.initCause(UNAVAILABLE);
            throw again;
        }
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

    /**
     * A direct view of the count of records waiting for a collection (a native int, in the
     * machine's byte order), which the library stores with release order whenever it changes.
     */
    static native ByteBuffer waiting();

    /**
     * A direct view of whether the library's thread finds input streaming (a native int, 0 or
     * 1, stored with release order whenever it changes): while it is 0 and no records wait, a
     * {@link #collect} that does not wait finds nothing. Always 0 where such a collection does
     * not read the devices itself.
     */
    static native ByteBuffer streaming();

    /** The name of a mouse just reported added, or null. */
    static native String name(int mouse);

    /** The system's physical path of the mouse (for example its USB port), or null. */
    static native String path(int mouse);

    /** The mouse's unique id (often its serial number), empty when it has none, or null. */
    static native String serial(int mouse);
}
