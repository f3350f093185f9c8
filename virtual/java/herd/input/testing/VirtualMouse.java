package herd.input.testing;

/**
 * A simulated mouse that {@link VirtualWorld} plugged in. Each call sends one packet, which a
 * running {@code herd.input.MouseSession} reads as the mouse's next {@code MousePacket}.
 * Buttons are numbered as {@code MousePacket} numbers them: 0 left, 1 right, 2 middle, 3 and 4
 * the side buttons.
 *
 * <p>After {@link VirtualWorld#reset()} it is gone and its methods throw
 * {@link IllegalArgumentException}.
 */
public final class VirtualMouse {
    private final int number;
    private int held;

    VirtualMouse(int number) {
        this.number = number;
    }

    /**
     * Moves the mouse by a distance.
     *
     * @param dx the distance along X, positive to the right
     * @param dy the distance along Y, positive towards the user
     */
    public synchronized void move(int dx, int dy) {
        VirtualNatives.sendMousePacket(number, dx, dy, 0, 0, held);
    }

    /**
     * Presses a button and holds it.
     *
     * @param button 0 to 4
     */
    public synchronized void press(int button) {
        held |= bit(button);
        move(0, 0);
    }

    /**
     * Releases a button.
     *
     * @param button 0 to 4
     */
    public synchronized void release(int button) {
        held &= ~bit(button);
        move(0, 0);
    }

    /**
     * Presses a button and releases it: two packets.
     *
     * @param button 0 to 4
     */
    public synchronized void click(int button) {
        press(button);
        release(button);
    }

    /**
     * Turns the wheel.
     *
     * @param steps notches, positive away from the user
     */
    public synchronized void scroll(int steps) {
        VirtualNatives.sendMousePacket(number, 0, 0, steps, 0, held);
    }

    /** Unplugs the mouse: a running {@code MouseSession} sees it go. Again, it does nothing. */
    public void unplug() {
        VirtualNatives.unplugMouse(number);
    }

    private static int bit(int button) {
        if (button < 0 || button > 4) {
            throw new IllegalArgumentException("no mouse button " + button);
        }
        return 1 << button;
    }
}
