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
 * carrying the state set here most recently. Like a real remote, a virtual one first answers
 * the set-up of {@code init}: the first few polls after it read those acknowledgements.
 * {@code herd.input.WiiRemote} reads on a thread of its own as fast as reports come, so over
 * this clock it takes a new state about a million times a second and keeps a processor busy
 * while the remote streams; {@link #holdHidInput(boolean)} pauses that.
 *
 * <p>Mouse packets reach {@code Herdpoint} when its {@code PollEvent} collects pending input,
 * as on Windows; packets sent while it is not initialised are lost.
 *
 * <p>Methods that name a remote, a mouse or a platform call that does not exist throw
 * {@link IllegalArgumentException}. They may be called from any thread, also while the
 * libraries run on others: one lock guards the simulated world, held by each of these methods,
 * each HID platform call of the handset libraries and each native call of {@code Herdpoint}.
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

    /** A Nunchuk, for {@link #plugExtensionKind}. */
    public static final int EXTENSION_NUNCHUK = 0;
    /** A Classic Controller, for {@link #plugExtensionKind}. */
    public static final int EXTENSION_CLASSIC = 1;
    /** A Classic Controller Pro, for {@link #plugExtensionKind}. */
    public static final int EXTENSION_CLASSIC_PRO = 2;

    /** The Nunchuk's C button, for {@link #setNunchuk}. */
    public static final int NUNCHUK_C = 0x01;
    /** The Nunchuk's Z button, for {@link #setNunchuk}. */
    public static final int NUNCHUK_Z = 0x02;

    /** The Classic Controller's D-pad right button, for {@link #setClassic}. */
    public static final int CLASSIC_RIGHT = 0x8000;
    /** The Classic Controller's D-pad down button, for {@link #setClassic}. */
    public static final int CLASSIC_DOWN = 0x4000;
    /** The Classic Controller's left trigger's full-press click, for {@link #setClassic}. */
    public static final int CLASSIC_LEFT_TRIGGER = 0x2000;
    /** The Classic Controller's minus button, for {@link #setClassic}. */
    public static final int CLASSIC_MINUS = 0x1000;
    /** The Classic Controller's home button, for {@link #setClassic}. */
    public static final int CLASSIC_HOME = 0x0800;
    /** The Classic Controller's plus button, for {@link #setClassic}. */
    public static final int CLASSIC_PLUS = 0x0400;
    /** The Classic Controller's right trigger's full-press click, for {@link #setClassic}. */
    public static final int CLASSIC_RIGHT_TRIGGER = 0x0200;
    /** The Classic Controller's ZL button, for {@link #setClassic}. */
    public static final int CLASSIC_ZL = 0x0080;
    /** The Classic Controller's b button, for {@link #setClassic}. */
    public static final int CLASSIC_B = 0x0040;
    /** The Classic Controller's y button, for {@link #setClassic}. */
    public static final int CLASSIC_Y = 0x0020;
    /** The Classic Controller's a button, for {@link #setClassic}. */
    public static final int CLASSIC_A = 0x0010;
    /** The Classic Controller's x button, for {@link #setClassic}. */
    public static final int CLASSIC_X = 0x0008;
    /** The Classic Controller's ZR button, for {@link #setClassic}. */
    public static final int CLASSIC_ZR = 0x0004;
    /** The Classic Controller's D-pad left button, for {@link #setClassic}. */
    public static final int CLASSIC_LEFT = 0x0002;
    /** The Classic Controller's D-pad up button, for {@link #setClassic}. */
    public static final int CLASSIC_UP = 0x0001;

    /**
     * Plugs an extension controller of a kind into a remote, in place of any there; the
     * remote sends a status report, unless an active MotionPlus is in between (then only the
     * MotionPlus's data tells).
     *
     * @param remote the remote's number
     * @param kind {@link #EXTENSION_NUNCHUK}, {@link #EXTENSION_CLASSIC} or
     *     {@link #EXTENSION_CLASSIC_PRO}
     */
    public static native void plugExtensionKind(int remote, int kind);

    /**
     * Sets what a remote's Nunchuk reports, as its raw readings (each clamped to its range).
     *
     * @param remote the remote's number
     * @param stickX the stick, 0 to 255 (128 centred; 32 to 224 its calibrated range)
     * @param stickY the stick, 0 to 255
     * @param accelX the accelerometer, 10 bits (512 at 0 g, 720 at +1 g)
     * @param accelY the accelerometer, 10 bits
     * @param accelZ the accelerometer, 10 bits
     * @param buttons {@link #NUNCHUK_C} and {@link #NUNCHUK_Z}, held
     */
    public static native void setNunchuk(int remote, int stickX, int stickY, int accelX, int accelY, int accelZ,
            int buttons);

    /**
     * Sets what a remote's Classic Controller (Pro) reports, as its raw readings (each
     * clamped to its range).
     *
     * @param remote the remote's number
     * @param leftX the left stick, 0 to 63 (32 centred)
     * @param leftY the left stick, 0 to 63
     * @param rightX the right stick, 0 to 31 (16 centred)
     * @param rightY the right stick, 0 to 31
     * @param leftTrigger 0 (released) to 31
     * @param rightTrigger 0 (released) to 31
     * @param buttons the {@code CLASSIC_*} buttons held
     */
    public static native void setClassic(int remote, int leftX, int leftY, int rightX, int rightY, int leftTrigger,
            int rightTrigger, int buttons);

    /**
     * Plugs a MotionPlus into a remote, between it and any extension controller. It comes
     * inactive and sends no status report; a program activates it through the remote's
     * registers.
     *
     * @param remote the remote's number
     */
    public static native void plugMotionPlus(int remote);

    /**
     * Pulls a remote's MotionPlus out; an extension controller behind it stays plugged into
     * the remote. An active one is seen to leave (a status report, and another when an
     * extension controller stays).
     *
     * @param remote the remote's number
     */
    public static native void unplugMotionPlus(int remote);

    /**
     * Sets the angular rates a remote's MotionPlus measures, as its raw 14-bit readings
     * (8192 at rest; 8192/440 a degree per second in the slow range, 8192/2000 in the fast).
     *
     * @param remote the remote's number
     * @param yaw 0 to 16383
     * @param roll 0 to 16383
     * @param pitch 0 to 16383
     * @param slowYaw whether yaw reads in the slow range
     * @param slowRoll whether roll reads in the slow range
     * @param slowPitch whether pitch reads in the slow range
     */
    public static native void setMotionPlus(int remote, int yaw, int roll, int pitch, boolean slowYaw,
            boolean slowRoll, boolean slowPitch);

    /**
     * Whether a remote's MotionPlus has been activated by the program and not deactivated.
     *
     * @param remote the remote's number
     * @return true while active
     */
    public static native boolean motionPlusActive(int remote);

    /**
     * The data report a remote would send now with that identifier, without sending it: its
     * buttons, acceleration, dots and extension bytes as a program would read them.
     *
     * @param remote the remote's number
     * @param reportId a data report identifier, 0x30 to 0x37 or 0x3D
     * @return the report's bytes, its identifier first, at its length on the wire
     */
    public static native byte[] dataReport(int remote, int reportId);

    /**
     * Sets the battery a remote reports in its next status reports.
     *
     * @param remote the remote's number
     * @param level 0 to 255 (a fresh remote: 200)
     * @param low the remote's low-battery flag
     */
    public static native void setBattery(int remote, int level, boolean low);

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

    // ---- Mice ----

    /** {@code flags} of {@link #postMouse}: the packet carries an absolute position. */
    public static final int MOUSE_MOVE_ABSOLUTE = 0x01;
    /** {@code buttonFlags} of {@link #postMouse}: a wheel step, its delta in {@code buttonData}. */
    public static final int MOUSE_WHEEL = 0x0400;
    /** {@code buttonFlags} of {@link #postMouse}: a horizontal wheel step, its delta in {@code buttonData}. */
    public static final int MOUSE_HORIZONTAL_WHEEL = 0x0800;

    /**
     * Plugs in a mouse after the raw-input devices added so far. {@code Herdpoint} lists it
     * at its next {@code Init}; it is also an event node (vendor 0x1D57, on a USB port of its
     * own) that a running {@code herd.input.MouseSession} sees at once.
     *
     * @param description the description the registry holds for it, which {@code Herdpoint}
     *        reports as its name; null for none (the name becomes the default one). It is
     *        stored as the system's ANSI code page holds it (Latin-1 here), so characters
     *        outside that code page read back as '?', as they would on Windows
     * @return its number for the other methods: 0 for the first mouse since {@link #reset()}
     */
    public static native int addMouse(String description);

    /**
     * Plugs in a keyboard, a raw-input device that {@code Herdpoint} does not list.
     *
     * @param description its registry description, or null
     */
    public static native void addKeyboard(String description);

    /** Lists the Remote Desktop virtual mouse, which {@code Herdpoint} does not list. */
    public static native void addRemoteDesktopMouse();

    /**
     * Unplugs a mouse: its handle names no device any more, and its packets stop: whatever is
     * posted for it afterwards is dropped. Unplugging it again does nothing.
     *
     * @param mouse the mouse's number
     */
    public static native void unplugMouse(int mouse);

    /**
     * Sends one raw mouse packet. It is delivered only while {@code Herdpoint} captures mouse
     * input, and reaches it when {@code PollEvent} collects pending input. The mouse's event
     * node gets the same as evdev frames (a button pressed and released in the packet takes
     * two frames; a wheel delta becomes whole steps, at least one).
     *
     * @param mouse the mouse's number
     * @param flags 0 for relative motion, {@link #MOUSE_MOVE_ABSOLUTE} for a position
     * @param buttonFlags the platform's button transition bits (0x0001 left down, 0x0002 left
     *        up, and so on up to 0x0200 for button 5 up), {@link #MOUSE_WHEEL} and
     *        {@link #MOUSE_HORIZONTAL_WHEEL}
     * @param buttonData the wheel delta, a signed 16-bit number (120 per notch)
     * @param lastX motion or position along X
     * @param lastY motion or position along Y
     */
    public static native void postMouse(int mouse, int flags, int buttonFlags, int buttonData, int lastX, int lastY);

    /**
     * Moves a mouse by a distance.
     *
     * @param mouse the mouse's number
     * @param dx the distance along X
     * @param dy the distance along Y
     */
    public static void moveMouse(int mouse, int dx, int dy) {
        postMouse(mouse, 0, 0, 0, dx, dy);
    }

    /**
     * Reports an absolute position of a mouse (as a tablet or a remote desktop does).
     *
     * @param mouse the mouse's number
     * @param x the position along X
     * @param y the position along Y
     */
    public static void moveMouseTo(int mouse, int x, int y) {
        postMouse(mouse, MOUSE_MOVE_ABSOLUTE, 0, 0, x, y);
    }

    /**
     * Presses or releases a mouse button.
     *
     * @param mouse the mouse's number
     * @param button 0 left, 1 right, 2 middle, 3 fourth, 4 fifth
     * @param down true for pressed
     */
    public static void pressMouseButton(int mouse, int button, boolean down) {
        postMouse(mouse, 0, 1 << (2 * button + (down ? 0 : 1)), 0, 0, 0);
    }

    /**
     * Turns a mouse's wheel.
     *
     * @param mouse the mouse's number
     * @param delta the wheel delta, 120 per notch away from the user, negative towards
     */
    public static void scrollMouse(int mouse, int delta) {
        postMouse(mouse, 0, MOUSE_WHEEL, delta, 0, 0);
    }

    /**
     * Plugs in a mouse while programs run: it appears to both systems' interfaces at once,
     * to Raw Input (for {@code Herdpoint}'s next {@code Init}) and as a new event node that a
     * running {@code herd.input.MouseSession} sees.
     *
     * @param name its name (the event device's name and the registry description)
     * @param vendorId its USB vendor id
     * @param productId its USB product id
     * @param path where it is plugged in, as the kernel's physical path gives it, for example
     *        {@code "usb-0000:00:14.0-3/input0"}
     * @param serial its unique id, empty for none
     * @param readable false for a node that cannot be opened until {@link #grantMouseAccess}
     *        (as before udev has given it its group)
     * @return its number for the other methods
     */
    public static native int plugMouse(String name, int vendorId, int productId, String path, String serial,
            boolean readable);

    /**
     * Makes the event node of a mouse plugged in unreadable readable: its attributes change.
     *
     * @param mouse the mouse's number
     */
    public static native void grantMouseAccess(int mouse);

    /**
     * Sends one whole packet: motion on both axes, wheel steps, and the buttons held after it.
     * On evdev it is one frame; Raw Input gets one packet, or two when both wheels turn.
     *
     * @param mouse the mouse's number
     * @param dx motion along X
     * @param dy motion along Y
     * @param wheel wheel steps, positive away from the user
     * @param horizontalWheel horizontal wheel steps, positive to the right
     * @param buttons bit n set: button n held after the packet (0 left ... 4 fifth)
     */
    public static native void sendMousePacket(int mouse, int dx, int dy, int wheel, int horizontalWheel, int buttons);

    /**
     * What the simulated evdev still has open: readers of event nodes.
     *
     * @return an empty string when every reader was closed, otherwise a description
     */
    public static native String evdevLeftovers();

    /**
     * How often an event node was opened since the last reset.
     *
     * @return the count
     */
    public static native int evdevOpenings();

    /**
     * Makes calls of a Raw Input, window, registry or lock function fail.
     *
     * @param function the Windows name of the function, for example {@code "RegisterClassExA"}
     * @param skip how many calls succeed first
     * @param times how many calls fail then; -1 for all
     */
    public static native void failRawInputCall(String function, int skip, int times);

    /**
     * Makes a Windows library impossible to load.
     *
     * @param fileName its file name, for example {@code "user32.dll"}
     */
    public static native void setRawInputLibraryMissing(String fileName);

    /**
     * Removes a function from its Windows library, so binding it by name fails.
     *
     * @param function the function's name
     */
    public static native void setRawInputFunctionMissing(String function);

    /**
     * How often a Raw Input world function was called since the last reset.
     *
     * @param function the function's Windows name
     * @return the count
     */
    public static native int rawInputCalls(String function);

    /**
     * What the Raw Input world still holds: windows, classes, locks, registrations, open keys.
     *
     * @return an empty string when everything was released, otherwise a description
     */
    public static native String rawInputLeftovers();

    /**
     * The misuses of the Raw Input platform noticed since the last reset.
     *
     * @return one description per misuse; empty when the library behaved
     */
    public static native String[] rawInputProblems();
}
