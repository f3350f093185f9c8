package herd.input.testing;

import herd.input.Button;

import java.util.EnumSet;
import java.util.Set;

/**
 * A simulated Wii Remote that {@link VirtualWorld} plugged in. It reports what was set here
 * last, as a real remote streams its state: the buttons held, the tilt its accelerometer
 * measures, the infrared dots its camera sees.
 *
 * <p>After {@link VirtualWorld#reset()} it is gone and its methods throw
 * {@link IllegalArgumentException}.
 */
public final class VirtualRemote {
    // The simulated remote's calibration: 0 g reads 0x80, +1 g reads 0x9A on every axis.
    private static final int ZERO_G = 0x80;
    private static final int ONE_G = 0x9A;
    // The simulated Nunchuk's calibration, in its 10-bit readings: 0 g 512, +1 g 720; its
    // stick centred at 128, 96 either way to its calibrated ends.
    private static final int NUNCHUK_ZERO_G = 0x200;
    private static final int NUNCHUK_ONE_G = 0x2D0;
    private static final int NUNCHUK_STICK_CENTRE = 0x80;
    private static final int NUNCHUK_STICK_REACH = 0x60;
    // A MotionPlus's steps a degree per second: 8192/440 in its slow range, 8192/2000 in the
    // fast one; 8192 at rest.
    private static final float SLOW_STEPS_PER_DEGREE = 8192f / 440f;
    private static final float FAST_STEPS_PER_DEGREE = 8192f / 2000f;
    private static final int RATE_AT_REST = 8192;

    // What the extension controllers report, kept here because the native side takes each
    // controller's whole state at once.
    private int nunchukStickX = NUNCHUK_STICK_CENTRE;
    private int nunchukStickY = NUNCHUK_STICK_CENTRE;
    private int nunchukAccelX = NUNCHUK_ZERO_G;
    private int nunchukAccelY = NUNCHUK_ZERO_G;
    private int nunchukAccelZ = NUNCHUK_ZERO_G;
    private int nunchukButtons;
    private final int[] classicSticks = {32, 32, 16, 16};
    private final int[] classicTriggers = {0, 0};
    private int classicButtons;

    private final int number;
    private final Set<Button> held = EnumSet.noneOf(Button.class);

    VirtualRemote(int number) {
        this.number = number;
    }

    /**
     * Presses buttons; those held already stay held.
     *
     * @param buttons the buttons
     */
    public synchronized void press(Button... buttons) {
        for (Button button : buttons) {
            held.add(button);
        }
        VirtualNatives.setButtons(number, reportBits(held));
    }

    /**
     * Releases buttons; the others stay as they are.
     *
     * @param buttons the buttons
     */
    public synchronized void release(Button... buttons) {
        for (Button button : buttons) {
            held.remove(button);
        }
        VirtualNatives.setButtons(number, reportBits(held));
    }

    /**
     * Sets the acceleration the remote measures, in units of g, along the axes that
     * {@code herd.input.RemoteState} reports (at rest face up: 0, 0, +1). Each axis reads in
     * about -5.8 g to +5.8 g; beyond that it reads its limit.
     *
     * @param x along X
     * @param y along Y
     * @param z along Z
     */
    public void accelerate(float x, float y, float z) {
        VirtualNatives.setAcceleration(number, raw(x), raw(y), raw(z));
    }

    /**
     * Shows an infrared dot to the remote's camera, or moves it.
     *
     * @param index the dot, 0 to 3
     * @param x its camera position, 0 to 1023
     * @param y its camera position, 0 to 1023 (the camera's picture is 768 high)
     * @param size its size, 0 to 15
     */
    public void showDot(int index, int x, int y, int size) {
        VirtualNatives.setDot(number, index, x, y, size);
    }

    /**
     * Hides an infrared dot from the remote's camera.
     *
     * @param index the dot, 0 to 3
     */
    public void hideDot(int index) {
        VirtualNatives.hideDot(number, index);
    }

    /** Plugs a nunchuk into the remote's extension port. */
    public void plugNunchuk() {
        VirtualNatives.plugExtension(number);
    }

    /** Pulls the nunchuk out of the remote's extension port. */
    public void unplugNunchuk() {
        VirtualNatives.unplugExtension(number);
    }

    /**
     * Plugs a Classic Controller into the remote's extension port (or into its MotionPlus's),
     * in place of any extension controller there.
     */
    public void plugClassicController() {
        VirtualNatives.plugExtensionKind(number, 1);
    }

    /** Plugs a Classic Controller Pro in, as {@link #plugClassicController()} does. */
    public void plugClassicControllerPro() {
        VirtualNatives.plugExtensionKind(number, 2);
    }

    /** Pulls whatever extension controller is plugged in out; a MotionPlus stays. */
    public void unplugExtension() {
        VirtualNatives.unplugExtension(number);
    }

    /**
     * Moves the Nunchuk's stick, -1 to +1 along each axis (+1 right and up), within its
     * calibrated range.
     *
     * @param x along X
     * @param y along Y
     */
    public synchronized void moveNunchukStick(float x, float y) {
        nunchukStickX = clamp(Math.round(NUNCHUK_STICK_CENTRE + x * NUNCHUK_STICK_REACH), 0xFF);
        nunchukStickY = clamp(Math.round(NUNCHUK_STICK_CENTRE + y * NUNCHUK_STICK_REACH), 0xFF);
        sendNunchuk();
    }

    /**
     * Sets the acceleration the Nunchuk measures, in units of g (at rest: 0, 0, +1); each axis
     * reads in about -2.4 g to +2.4 g.
     *
     * @param x along X
     * @param y along Y
     * @param z along Z
     */
    public synchronized void accelerateNunchuk(float x, float y, float z) {
        nunchukAccelX = nunchukRaw(x);
        nunchukAccelY = nunchukRaw(y);
        nunchukAccelZ = nunchukRaw(z);
        sendNunchuk();
    }

    /**
     * Holds the Nunchuk's buttons as given, releasing the others.
     *
     * @param c whether C is held
     * @param z whether Z is held
     */
    public synchronized void holdNunchukButtons(boolean c, boolean z) {
        nunchukButtons = (c ? 0x01 : 0) | (z ? 0x02 : 0);
        sendNunchuk();
    }

    /**
     * Moves the Classic Controller's sticks, -1 to +1 along each axis (+1 right and up): the
     * left stick in 6 bits, the right in 5, as the controller sends them.
     *
     * @param leftX the left stick along X
     * @param leftY the left stick along Y
     * @param rightX the right stick along X
     * @param rightY the right stick along Y
     */
    public synchronized void moveClassicSticks(float leftX, float leftY, float rightX, float rightY) {
        classicSticks[0] = clamp(Math.round(32 + leftX * 31), 63);
        classicSticks[1] = clamp(Math.round(32 + leftY * 31), 63);
        classicSticks[2] = clamp(Math.round(16 + rightX * 15), 31);
        classicSticks[3] = clamp(Math.round(16 + rightY * 15), 31);
        sendClassic();
    }

    /**
     * Presses the Classic Controller's analogue triggers, 0 (released) to 1 (fully).
     *
     * @param left the left trigger
     * @param right the right trigger
     */
    public synchronized void pressClassicTriggers(float left, float right) {
        classicTriggers[0] = clamp(Math.round(left * 31), 31);
        classicTriggers[1] = clamp(Math.round(right * 31), 31);
        sendClassic();
    }

    /**
     * Holds the Classic Controller's buttons given, releasing the others.
     *
     * @param buttons the buttons held, as the {@code CLASSIC_*} bits of
     *     {@code gesture.VirtualDevices}
     */
    public synchronized void holdClassicButtons(int buttons) {
        classicButtons = buttons;
        sendClassic();
    }

    /**
     * Plugs a MotionPlus into the remote, between it and any extension controller. It comes
     * inactive, unseen, until a program activates it.
     */
    public void plugMotionPlus() {
        VirtualNatives.plugMotionPlus(number);
    }

    /** Pulls the MotionPlus out; an extension controller behind it stays plugged in. */
    public void unplugMotionPlus() {
        VirtualNatives.unplugMotionPlus(number);
    }

    /**
     * Whether a program has activated the MotionPlus (and not deactivated it since).
     *
     * @return true while active
     */
    public boolean motionPlusActive() {
        return VirtualNatives.motionPlusActive(number);
    }

    /**
     * Turns the remote: the angular rates its MotionPlus measures, in degrees per second.
     * Up to 440 degrees per second an axis reads in its slow range, beyond that in its fast
     * one, to about 2000.
     *
     * @param yaw the yaw rate, as the MotionPlus names its axes
     * @param roll the roll rate
     * @param pitch the pitch rate
     */
    public void rotate(float yaw, float roll, float pitch) {
        VirtualNatives.setMotionPlus(number, rateRaw(yaw), rateRaw(roll), rateRaw(pitch), slow(yaw), slow(roll),
                slow(pitch));
    }

    /**
     * Sets the battery the remote reports in its status reports from now on.
     *
     * @param level 0 (empty) to 255; a fresh remote reports 200
     * @param low the remote's low-battery flag
     */
    public void setBattery(int level, boolean low) {
        VirtualNatives.setBattery(number, level, low);
    }

    /**
     * Unplugs the remote, as when it is switched off or out of range: a program that has it
     * open reads nothing more from it.
     */
    public void unplug() {
        VirtualNatives.unplugRemote(number);
    }

    /**
     * Makes the remote silent, as a remote with flat batteries: it answers nothing and sends
     * nothing while it stays listed; or makes it behave again.
     *
     * @param silent true for silence
     */
    public void silence(boolean silent) {
        VirtualNatives.setSilent(number, silent);
    }

    /**
     * Whether the remote's rumble motor runs, as the program set it last.
     *
     * @return true while rumbling
     */
    public boolean rumbling() {
        return VirtualNatives.rumbling(number);
    }

    private void sendNunchuk() {
        VirtualNatives.setNunchuk(number, nunchukStickX, nunchukStickY, nunchukAccelX, nunchukAccelY, nunchukAccelZ,
                nunchukButtons);
    }

    private void sendClassic() {
        VirtualNatives.setClassic(number, classicSticks[0], classicSticks[1], classicSticks[2], classicSticks[3],
                classicTriggers[0], classicTriggers[1], classicButtons);
    }

    private static int clamp(int value, int max) {
        return Math.max(0, Math.min(max, value));
    }

    private static int nunchukRaw(float g) {
        return clamp(Math.round(NUNCHUK_ZERO_G + g * (NUNCHUK_ONE_G - NUNCHUK_ZERO_G)), 0x3FF);
    }

    private static boolean slow(float degreesPerSecond) {
        return Math.abs(degreesPerSecond) <= 440f;
    }

    private static int rateRaw(float degreesPerSecond) {
        float steps = slow(degreesPerSecond) ? SLOW_STEPS_PER_DEGREE : FAST_STEPS_PER_DEGREE;
        return clamp(Math.round(RATE_AT_REST + degreesPerSecond * steps), 0x3FFF);
    }

    private static int raw(float g) {
        return Math.max(0, Math.min(255, Math.round(ZERO_G + g * (ONE_G - ZERO_G))));
    }

    /** The buttons as the remote's two button bytes carry them. */
    private static int reportBits(Set<Button> buttons) {
        int bits = 0;
        for (Button button : buttons) {
            bits |= reportBit(button);
        }
        return bits;
    }

    private static int reportBit(Button button) {
        switch (button) {
            case TWO: return 0x0001;
            case ONE: return 0x0002;
            case B: return 0x0004;
            case A: return 0x0008;
            case MINUS: return 0x0010;
            case HOME: return 0x0080;
            case LEFT: return 0x0100;
            case RIGHT: return 0x0200;
            case DOWN: return 0x0400;
            case UP: return 0x0800;
            case PLUS: return 0x1000;
            default: throw new AssertionError(button);
        }
    }
}
