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
