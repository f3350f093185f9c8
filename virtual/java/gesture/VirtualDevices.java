package gesture;

/**
 * The control surface of the virtual-devices flavour of the Linux libraries
 * ({@code dist/linux-x64-virtual/}): there {@link Handset}, {@link Handset2} and
 * {@code Herdpoint} run over simulated devices that this class plugs in, moves and breaks.
 * All of them share one simulated world per process. Not available with the ordinary
 * libraries.
 *
 * <p>The simulated remotes live on a simulated clock: a read that waits for a report costs no
 * real time but advances that clock to the moment the next report is due (a remote streams
 * one every 10 ms), or by the whole 50 ms when none comes. A poll therefore returns at once,
 * carrying the state set here most recently.
 *
 * <p>Methods that name a remote, a mouse or a platform call that does not exist throw
 * {@link IllegalArgumentException}. Calls must come from one thread.
 */
public final class VirtualDevices {
    static {
        System.loadLibrary("herd_virtual");
    }

    /** Button bits of {@link #setButtons(int, int)}, as a remote's two button bytes carry them. */
    public static final int BUTTON_TWO = 0x0001;
    /** Button 1. */
    public static final int BUTTON_ONE = 0x0002;
    /** Button B. */
    public static final int BUTTON_B = 0x0004;
    /** Button A. */
    public static final int BUTTON_A = 0x0008;
    /** The minus button. */
    public static final int BUTTON_MINUS = 0x0010;
    /** The home button. */
    public static final int BUTTON_HOME = 0x0080;
    /** Left on the cross pad. */
    public static final int BUTTON_LEFT = 0x0100;
    /** Right on the cross pad. */
    public static final int BUTTON_RIGHT = 0x0200;
    /** Down on the cross pad. */
    public static final int BUTTON_DOWN = 0x0400;
    /** Up on the cross pad. */
    public static final int BUTTON_UP = 0x0800;
    /** The plus button. */
    public static final int BUTTON_PLUS = 0x1000;

    private VirtualDevices() {
    }

    /**
     * Empties both simulated worlds: no remotes, no mice, no injected failures, nothing
     * recorded, clock at 0. Disconnect the handset libraries and quit {@code Herdpoint} first:
     * their handles are forgotten.
     */
    public static native void reset();

    // ---- Wii Remotes ----

    /**
     * Plugs in a Wii Remote after the devices listed so far. It reports 0 g on X and Y and
     * +1 g on Z with its default calibration (0 g = 0x80, +1 g = 0x9A on every axis).
     *
     * @param withExtension true to plug an extension controller (a nunchuk) into it
     * @return its number for the other methods: 0 for the first remote since {@link #reset()}
     */
    public static native int addRemote(boolean withExtension);

    /**
     * Lists a HID device that is not necessarily a Wii Remote, after the devices so far.
     *
     * @param vendorId the vendor identifier it reports
     * @param productId the product identifier it reports
     */
    public static native void addHidDevice(int vendorId, int productId);

    /**
     * Takes a remote out of the listing. Handles open on it stay valid, but reading and
     * writing fail from now on.
     *
     * @param remote the remote's number
     */
    public static native void unplugRemote(int remote);

    /**
     * Sets the buttons held down on a remote.
     *
     * @param remote the remote's number
     * @param buttons the {@code BUTTON_} bits of the pressed buttons, 0 for none
     */
    public static native void setButtons(int remote, int buttons);

    /**
     * Sets the raw accelerometer readings of a remote.
     *
     * @param remote the remote's number
     * @param x the raw X reading, 0 to 255
     * @param y the raw Y reading, 0 to 255
     * @param z the raw Z reading, 0 to 255
     */
    public static native void setAcceleration(int remote, int x, int y, int z);

    /**
     * Stores an accelerometer calibration in a remote's memory, where the library reads it
     * during {@code init}.
     *
     * @param remote the remote's number
     * @param zeroX the X reading at 0 g
     * @param zeroY the Y reading at 0 g
     * @param zeroZ the Z reading at 0 g
     * @param oneGX the X reading at +1 g
     * @param oneGY the Y reading at +1 g
     * @param oneGZ the Z reading at +1 g
     */
    public static native void setCalibration(int remote, int zeroX, int zeroY, int zeroZ,
            int oneGX, int oneGY, int oneGZ);

    /**
     * Shows an infrared dot to a remote's camera.
     *
     * @param remote the remote's number
     * @param index the dot, 0 to 3
     * @param x its camera position, 0 to 1023
     * @param y its camera position, 0 to 1023
     * @param size its size, 0 to 15
     */
    public static native void setDot(int remote, int index, int x, int y, int size);

    /**
     * Hides an infrared dot from a remote's camera.
     *
     * @param remote the remote's number
     * @param index the dot, 0 to 3
     */
    public static native void hideDot(int remote, int index);

    /**
     * Plugs an extension controller into a remote; the remote sends a status report.
     *
     * @param remote the remote's number
     */
    public static native void plugExtension(int remote);

    /**
     * Pulls the extension controller out of a remote; the remote sends a status report.
     *
     * @param remote the remote's number
     */
    public static native void unplugExtension(int remote);

    /**
     * Makes a remote ignore everything and send nothing, or behave again.
     *
     * @param remote the remote's number
     * @param silent true for silence
     */
    public static native void setSilent(int remote, boolean silent);

    /**
     * Whether a remote's rumble motor runs, as the last report it received set it.
     *
     * @param remote the remote's number
     * @return true while rumbling
     */
    public static native boolean rumbling(int remote);

    /**
     * The input report a remote has been told to send: 0x30 buttons only, 0x33 buttons,
     * acceleration and infrared, 0x37 the same with extension bytes.
     *
     * @param remote the remote's number
     * @return the report identifier
     */
    public static native int dataReportId(int remote);

    /**
     * Whether a remote streams data reports continuously.
     *
     * @param remote the remote's number
     * @return true while streaming
     */
    public static native boolean streaming(int remote);

    /**
     * Whether a remote's infrared camera has been powered and programmed completely.
     *
     * @param remote the remote's number
     * @return true when the camera reports dots
     */
    public static native boolean cameraReady(int remote);

    /**
     * The number of output reports written to any remote since the last reset or clear.
     *
     * @return the count
     */
    public static native int sentReportCount();

    /**
     * One output report written to a remote.
     *
     * @param index 0 for the oldest since the last reset or clear
     * @return its bytes
     */
    public static native byte[] sentReport(int index);

    /** Forgets the output reports recorded so far. */
    public static native void clearSentReports();

    /**
     * Makes one future call of a HID platform operation fail.
     *
     * @param call the Windows name of the operation, for example {@code "WriteFile"}
     * @param nth 1 for the next call, 2 for the one after, and so on
     */
    public static native void failHidCall(String call, int nth);

    /**
     * Makes every call of a HID platform operation fail, or stops doing so.
     *
     * @param call the Windows name of the operation
     * @param fail true to fail every call
     */
    public static native void failEveryHidCall(String call, boolean fail);

    /**
     * How often a HID platform operation was called since the last reset.
     *
     * @param call the Windows name of the operation
     * @return the count
     */
    public static native int hidCalls(String call);

    /**
     * Holds back every input report, so that reads time out, or lets them flow again.
     *
     * @param held true to hold
     */
    public static native void holdHidInput(boolean held);

    /**
     * The simulated clock of the remotes.
     *
     * @return milliseconds since the last reset
     */
    public static native long hidClockMs();

    /**
     * The HID handles, lists and buffers handed out and not yet released.
     *
     * @return their number; 0 when every library has closed its remote
     */
    public static native int openHidResources();

    /**
     * The misuses of the HID platform noticed since the last reset: wrong arguments, unknown
     * handles, buffers freed twice.
     *
     * @return one description per misuse; empty when the libraries behaved
     */
    public static native String[] hidMisuse();
}
