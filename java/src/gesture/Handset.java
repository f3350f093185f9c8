package gesture;

/**
 * The first Nintendo Wii Remote that the system lists (an original remote or a Wii Remote
 * Plus, counted together), through the native library {@code gesture_Handset}.
 *
 * <p>The library is in one of three states:
 * <ul>
 * <li><b>closed</b>: when loaded, after {@link #disconnect()}, and after an {@link #init()}
 * that found no remote;</li>
 * <li><b>open</b>: after an {@link #init()} that opened the remote but failed later in the
 * set-up (for example reading the calibration);</li>
 * <li><b>reporting</b>: after an {@link #init()} that returned true; the remote streams
 * buttons, acceleration and infrared dots.</li>
 * </ul>
 *
 * <p>Input is read only by {@link #x()}, {@link #y()}, {@link #z()} and {@link #ir1x()}:
 * each waits for one report of its own, up to 50 ms, then decodes every report already
 * waiting, so that its value comes from the newest report; it returns at once when the
 * library is not open. When no report arrives in time the previous report is decoded again,
 * so values stay as they were. Since each of the three axes waits for a report of its own, a
 * frame that calls all three takes about three report intervals (about 30 ms with a remote at
 * 100 Hz); the API <code>herd.input.WiiRemote</code> reads on a thread of its own, and its
 * <code>state()</code> gives all three without waiting. Every other getter returns what the last decoded
 * report left and never blocks. A remote that goes away is not noticed: the values simply
 * stop changing until {@link #disconnect()} or {@link #init()}, and calls that the system
 * refuses at once return without waiting.
 *
 * <p>No method throws or logs; failure shows only as false, 0, 0.0 or NaN. Calls must not
 * overlap: use one thread, or a lock of your own. {@link Handset2} drives a second remote
 * independently of this class.
 */
public final class Handset {
    static {
        NativeLibrary.load("gesture_Handset");
    }

    private Handset() {
    }

    /**
     * Finds and opens the first Wii Remote, reads its accelerometer calibration, probes for an
     * extension controller, and switches on continuous acceleration and infrared reporting.
     * Allowed in every state: an open remote is closed and searched for again, and rumble is
     * switched off. Blocks for the whole set-up: the device search, a few reports to the
     * remote and two memory reads that wait for the remote's answers.
     *
     * @return true when the library is now reporting; false when no remote was found (then
     *         closed) or a step of the set-up failed (then open, until {@link #disconnect()})
     */
    public static native boolean init();

    /**
     * The same as {@link #init()}, step for step.
     *
     * @return what {@link #init()} returns
     */
    public static native boolean connect();

    /**
     * Switches the remote back to buttons-only reporting with the camera off (when reporting)
     * and closes it. Rumble that is on stays on. Decoded buttons and acceleration keep their
     * last values; the infrared positions read 0.0 from now on. Writes at most three reports;
     * waits for the system to take each (up to 100 ms), not for the remote's answer.
     *
     * @return true when an open remote was closed; false when the library was closed already
     *         or closing failed (it counts as closed either way)
     */
    public static native boolean disconnect();

    /**
     * Reads one report (waiting at most 50 ms) and every report already waiting, and returns
     * the acceleration along X that the newest gives.
     *
     * @return the X acceleration in g as the last decoded report gives it; NaN before any
     *         report and calibration (0 / 0), +/-infinity for a non-zero reading while no
     *         calibration was read; returns at once with the last value when not open
     */
    public static native float x();

    /**
     * Reads one report (waiting at most 50 ms) and returns the acceleration along Y.
     *
     * @return the Y acceleration in g; the same rules as {@link #x()}
     */
    public static native float y();

    /**
     * Reads one report (waiting at most 50 ms) and returns the acceleration along Z.
     *
     * @return the Z acceleration in g; the same rules as {@link #x()}
     */
    public static native float z();

    /**
     * Button A, as the last decoded report left it. Reads no input and never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean a();

    /**
     * Button B (the trigger), as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean b();

    /**
     * The up direction of the cross pad, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean up();

    /**
     * The down direction of the cross pad, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean down();

    /**
     * The left direction of the cross pad, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean left();

    /**
     * The right direction of the cross pad, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean right();

    /**
     * Button 1, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean one();

    /**
     * Button 2, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean two();

    /**
     * The minus button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean minus();

    /**
     * The plus button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean plus();

    /**
     * The home button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean home();

    /**
     * Switches the rumble motor on or off. The setting is kept even when it cannot be sent,
     * and every later report to the remote carries it; {@link #init()} switches it off.
     * Writes at most one report; waits for the system to take it (up to 100 ms), not for the
     * remote's answer.
     *
     * @param on true for on
     * @return true when the setting was already in effect (nothing is sent) or the report was
     *         written; false when it could not be written, for example while closed
     */
    public static native boolean vibrate(boolean on);

    /**
     * Reads one report (waiting at most 50 ms) and returns the horizontal position of the
     * first infrared dot. Read {@code ir1x}, {@code ir1y}, {@code ir2x}, {@code ir2y} in this
     * order to get all four values from the same report.
     *
     * @return 0.0 (left) to just below 1.0 (right); 0.0 when the dot is not seen, when the
     *         camera is off (closed, open, or its set-up failed) or before any report
     */
    public static native float ir1x();

    /**
     * The vertical position of the first infrared dot from the last decoded report. Never
     * blocks.
     *
     * @return 0.0 (top) to about 1.33 (the camera reports 0 to 1023 over a height of 768);
     *         0.0 when the dot is not seen or the camera is off
     */
    public static native float ir1y();

    /**
     * The size of the first infrared dot from the last decoded report. Never blocks.
     *
     * @return 0 to 15; 15 when the dot is not seen, 0 before any infrared report; the stored
     *         value whether or not the camera is on
     */
    public static native int ir1s();

    /**
     * The horizontal position of the second infrared dot from the last decoded report. Never
     * blocks.
     *
     * @return as {@link #ir1x()}, for the second dot
     */
    public static native float ir2x();

    /**
     * The vertical position of the second infrared dot from the last decoded report. Never
     * blocks.
     *
     * @return as {@link #ir1y()}, for the second dot
     */
    public static native float ir2y();

    /**
     * The size of the second infrared dot from the last decoded report. Never blocks.
     *
     * @return as {@link #ir1s()}, for the second dot
     */
    public static native int ir2s();
}
