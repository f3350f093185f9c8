package herd.input;

import gesture.NativeLibrary;

import java.nio.ByteBuffer;

/**
 * The native methods of the library {@code herdinput} for Wii Remotes: any number of remotes
 * open at once, each read by a native thread of its own that leaves the remote's whole state
 * after each input report in the remote's mailbox: a record of {@link #RECORD_SIZE} bytes, in
 * the machine's byte order, at the offsets below (api/remotes/RemoteRecord.h names the same).
 * The mailbox keeps the newest {@link #MAILBOX_RECORDS} records; records are
 * numbered by their sequence, from 1.
 */
final class NativeRemotes {
    static final int RECORD_SIZE = 160;

    static final int MAILBOX_RECORDS = 256;
    static final int AT_WORD_NEWEST = 0;
    static final int AT_WORD_GONE = 8;

    static final int READ_STATE = 1;
    static final int READ_NOTHING = 0;
    static final int READ_GONE = -1;
    /** The sequence a take waits after for the remote's end alone. */
    static final long END_ONLY = Long.MAX_VALUE;

    static final int AT_FLAGS = 0;
    static final int AT_REPORT_ID = 4;
    static final int AT_TIME = 8;
    static final int AT_SEQUENCE = 16;
    static final int AT_BUTTONS = 24;
    static final int AT_ACCELERATION = 28;
    static final int AT_DOTS = 40;
    static final int DOT_SIZE = 12;
    static final int AT_EXTENSION = 88;
    static final int AT_EXTENSION_BUTTONS = 92;
    static final int AT_LEFT_STICK = 96;
    static final int AT_RIGHT_STICK = 104;
    static final int AT_TRIGGERS = 112;
    static final int AT_NUNCHUK_ACCELERATION = 120;
    static final int AT_ANGULAR_RATE = 132;
    static final int AT_BATTERY = 144;
    static final int AT_LEDS = 148;
    static final int AT_PRODUCT = 152;

    static final int FLAG_HAS_DATA = 0x0001;
    static final int FLAG_HAS_ACCELERATION = 0x0002;
    static final int FLAG_HAS_DOTS = 0x0004;
    static final int FLAG_DOT_SIZES = 0x0008;
    static final int FLAG_HAS_EXTENSION_DATA = 0x0010;
    static final int FLAG_BATTERY_KNOWN = 0x0020;
    static final int FLAG_BATTERY_LOW = 0x0040;
    static final int FLAG_RUMBLING = 0x0080;
    static final int FLAG_MOTION_PLUS_ACTIVE = 0x0100;
    static final int FLAG_GYRO_SLOW_YAW = 0x0200;
    static final int FLAG_GYRO_SLOW_ROLL = 0x0400;
    static final int FLAG_GYRO_SLOW_PITCH = 0x0800;
    static final int FLAG_KERNEL_DRIVER_BOUND = 0x1000;

    static final int EXTENSION_NONE = 0;
    static final int EXTENSION_NUNCHUK = 1;
    static final int EXTENSION_CLASSIC = 2;
    static final int EXTENSION_CLASSIC_PRO = 3;
    static final int EXTENSION_MOTION_PLUS = 4;
    static final int EXTENSION_MOTION_PLUS_NUNCHUK = 5;
    static final int EXTENSION_MOTION_PLUS_CLASSIC = 6;
    static final int EXTENSION_UNKNOWN = 7;
    static final int EXTENSION_PENDING = 8;

    static {
        NativeLibrary.load("herdinput");
    }

    private NativeRemotes() {
    }

    /** Loads the library; the first call does, later ones do nothing. */
    static void load() {
        // The static initialiser has run.
    }

    /**
     * The paths of the remotes present, in the system's listing order: devices with a Wii
     * Remote's vendor and product (0x0306, 0x0330) that answer a status request. Remotes this
     * process has open through {@link #open} are listed without being asked again.
     */
    static native String[] list();

    /**
     * Opens the remote at a path from {@link #list}, starts setting it up and starts its reading
     * thread, which the system's tools show as threadName (15 bytes of it on Linux); 0 when it
     * cannot be opened, or when this process has it open already.
     */
    static native long open(String path, String threadName);

    /**
     * Writes the newest record into the direct buffer when its sequence is after knownSequence,
     * waiting up to timeoutNanos for one (not at all for 0; a {@link #wake} ends the wait):
     * {@link #READ_STATE}; {@link #READ_NOTHING} when there is none newer; {@link #READ_GONE}
     * once the remote has left or was closed and nothing newer is left.
     */
    static native int latest(long handle, ByteBuffer record, long knownSequence, long timeoutNanos);

    /**
     * Waits up to timeoutNanos for records after afterSequence and writes them into the direct
     * buffer, oldest first, as many as it holds (none when it is null). Returns how many there
     * were after afterSequence (written or not), 0 when none came in time, or {@link
     * #READ_GONE} once the remote has left or was closed and nothing after afterSequence is
     * left. The first one's sequence tells how many the mailbox no longer held. After {@link
     * #END_ONLY} it waits for the end alone, and no record wakes it.
     */
    static native int take(long handle, ByteBuffer batch, long afterSequence, long timeoutNanos);

    /**
     * The mailbox's two words, as a direct buffer in the machine's byte order: the newest
     * record's sequence at {@link #AT_WORD_NEWEST}, 1 at {@link #AT_WORD_GONE} once the remote
     * has gone. A read of them takes no lock and may lag a moment behind; it tells whether a
     * {@link #latest} call is worth making. Null for a freed handle; valid while the handle is.
     */
    static native ByteBuffer words(long handle);

    /** Ends the takes that wait on the handle now, each giving 0 (or what came meanwhile). */
    static native void wake(long handle);

    /**
     * LEDs 1-4 in bits 0-3, which the reading thread sends between two waits of at most 20 ms;
     * returns at once, false for a freed handle.
     */
    static native boolean setLeds(long handle, int leds);

    /** Rumble, sent as {@link #setLeds} is. */
    static native boolean setRumble(long handle, boolean on);

    /**
     * Switches rumble off, leaves the remote in buttons-only reporting, closes the device and
     * waits for the reading thread to end (within 20 ms); a take waiting on another thread ends
     * with {@link #READ_GONE}. May be called from any thread, more than once.
     */
    static native void close(long handle);

    /** Frees a closed handle; call it once no thread is in a call on it any more. */
    static native void release(long handle);

    /** Starts watching for remotes that arrive and leave; 0 when the system gives no way. */
    static native long watchStart();

    /**
     * Waits until the set of devices that may be remotes may have changed (1), timeoutNanos
     * passed (0), or {@link #watchWake} or {@link #watchStop} was called (-1). The caller then
     * lists again.
     */
    static native int watch(long watcher, long timeoutNanos);

    /** Ends a waiting {@link #watch} at once, and every later one; any thread. */
    static native void watchWake(long watcher);

    /** Ends a waiting {@link #watch} at once and frees the watcher once it has returned. */
    static native void watchStop(long watcher);
}
