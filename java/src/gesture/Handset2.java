package gesture;

/**
 * The second Nintendo Wii Remote that the system lists, through the native library
 * {@code gesture_Handset2}. It behaves exactly as {@link Handset} (same states, same
 * blocking rules, same values), for the remote that follows the first in the system's
 * listing. The two classes share nothing at run time: each may be driven from its own
 * thread, one remote each.
 */
public final class Handset2 {
    static {
        NativeLibrary.load("gesture_Handset2");
    }

    private Handset2() {
    }

    /**
     * Finds and opens the <em>second</em> Wii Remote the system lists, and sets it up as
     * {@link Handset#init()} does; blocks for the whole set-up.
     *
     * @return true when now reporting; false when fewer than two remotes are present (then
     *         closed) or a step of the set-up failed (then open)
     */
    public static native boolean init();

    /**
     * The same as {@link #init()}, step for step.
     *
     * @return what {@link #init()} returns
     */
    public static native boolean connect();

    /**
     * Stops reporting and closes the second remote, as {@link Handset#disconnect()} does.
     *
     * @return true when an open remote was closed; false when closed already or closing failed
     */
    public static native boolean disconnect();

    /**
     * Reads one report of the second remote (waiting at most 50 ms) and returns the
     * acceleration along X, as {@link Handset#x()} does.
     *
     * @return the X acceleration in g; NaN before any report and calibration
     */
    public static native float x();

    /**
     * Reads one report of the second remote (waiting at most 50 ms) and returns the
     * acceleration along Y, as {@link Handset#y()} does.
     *
     * @return the Y acceleration in g; NaN before any report and calibration
     */
    public static native float y();

    /**
     * Reads one report of the second remote (waiting at most 50 ms) and returns the
     * acceleration along Z, as {@link Handset#z()} does.
     *
     * @return the Z acceleration in g; NaN before any report and calibration
     */
    public static native float z();

    /**
     * The second remote's button A, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean a();

    /**
     * The second remote's button B, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean b();

    /**
     * The second remote's the up direction, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean up();

    /**
     * The second remote's the down direction, as the last decoded report left it. Never
     * blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean down();

    /**
     * The second remote's the left direction, as the last decoded report left it. Never
     * blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean left();

    /**
     * The second remote's the right direction, as the last decoded report left it. Never
     * blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean right();

    /**
     * The second remote's button 1, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean one();

    /**
     * The second remote's button 2, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean two();

    /**
     * The second remote's the minus button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean minus();

    /**
     * The second remote's the plus button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean plus();

    /**
     * The second remote's the home button, as the last decoded report left it. Never blocks.
     *
     * @return true while pressed in the last decoded report; false before any report
     */
    public static native boolean home();

    /**
     * Switches the second remote's rumble motor, as {@link Handset#vibrate(boolean)} does.
     * Writes at most one report.
     *
     * @param on true for on
     * @return true when the setting was in effect already or the report was written; false
     *         when it could not be written
     */
    public static native boolean vibrate(boolean on);

    /**
     * Reads one report of the second remote (waiting at most 50 ms) and returns the horizontal
     * position of its first infrared dot, as {@link Handset#ir1x()} does.
     *
     * @return 0.0 to just below 1.0; 0.0 when the dot is not seen or the camera is off
     */
    public static native float ir1x();

    /**
     * The vertical position of the second remote's first infrared dot from the last decoded
     * report, as {@link Handset#ir1y()} gives it. Never blocks.
     *
     * @return the position; 0.0 when the dot is not seen or the camera is off
     */
    public static native float ir1y();

    /**
     * The size of the second remote's first infrared dot from the last decoded report, as
     * {@link Handset#ir1s()} gives it. Never blocks.
     *
     * @return 0 to 15; 15 when the dot is not seen, 0 before any infrared report
     */
    public static native int ir1s();

    /**
     * The horizontal position of the second remote's second infrared dot from the last decoded
     * report, as {@link Handset#ir2x()} gives it. Never blocks.
     *
     * @return the position; 0.0 when the dot is not seen or the camera is off
     */
    public static native float ir2x();

    /**
     * The vertical position of the second remote's second infrared dot from the last decoded
     * report, as {@link Handset#ir2y()} gives it. Never blocks.
     *
     * @return the position; 0.0 when the dot is not seen or the camera is off
     */
    public static native float ir2y();

    /**
     * The size of the second remote's second infrared dot from the last decoded report. Never
     * blocks.
     *
     * @return 0 to 15; 15 when the dot is not seen, 0 before any infrared report
     */
    public static native int ir2s();
}
