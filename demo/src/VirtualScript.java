import gesture.VirtualDevices;

/**
 * The short script that moves the virtual devices when no real ones are there: a remote with a
 * Nunchuk, swung left and right, tilted forward and back, its buttons pressed in turn, four
 * infrared dots wandering over the camera's view; two mice moving, clicking and scrolling, the second one
 * unplugged at 7 s. Every change happens at a fixed frame, so a run is the same at any speed.
 */
final class VirtualScript {
    // The virtual remote's calibration: 0 g reads 0x80, +1 g reads 0x9A.
    private static final int ZERO_G = 0x80;
    private static final int ONE_G = 0x9A;
    // The virtual Nunchuk's accelerometer: 0 g reads 512, +1 g reads 720.
    private static final int NUNCHUK_ZERO_G = 512;
    private static final int NUNCHUK_ONE_G = 720;

    private static final int[] BUTTON_ORDER = {
        VirtualDevices.BUTTON_A, VirtualDevices.BUTTON_B, VirtualDevices.BUTTON_ONE, VirtualDevices.BUTTON_TWO,
        VirtualDevices.BUTTON_PLUS, VirtualDevices.BUTTON_MINUS, VirtualDevices.BUTTON_HOME, VirtualDevices.BUTTON_UP,
        VirtualDevices.BUTTON_DOWN, VirtualDevices.BUTTON_LEFT, VirtualDevices.BUTTON_RIGHT};

    private final double frameSeconds;
    private int remote;
    private int firstMouse;
    private int secondMouse;

    VirtualScript(double frameSeconds) {
        this.frameSeconds = frameSeconds;
    }

    /** Plugs in the devices; call before the libraries look for them. */
    void setUp() {
        VirtualDevices.reset();
        remote = VirtualDevices.addRemote(true);
        firstMouse = VirtualDevices.addMouse("Logitech USB Optical Mouse");
        VirtualDevices.addKeyboard("HID Keyboard Device");
        secondMouse = VirtualDevices.addMouse("Microsoft Wireless Mouse 1000");
    }

    /** Puts the devices into their state for one frame. */
    void step(int frame) {
        double t = frame * frameSeconds;
        moveRemote(t);
        moveNunchuk(t);
        pressButtons(t);
        moveMice(frame, t);
    }

    private void moveRemote(double t) {
        double swing = 1.6 * Math.sin(2 * Math.PI * 0.8 * t);
        double tilt = t < 4 ? 0 : t < 7 ? -0.8 * (t - 4) / 3 : -0.8 * Math.max(0, 10 - t) / 3;
        double gravity = Math.sqrt(Math.max(0, 1 - tilt * tilt));
        VirtualDevices.setAcceleration(remote, raw(swing), raw(tilt), raw(gravity));

        int centreX = (int) Math.round(512 + 300 * Math.sin(2 * Math.PI * 0.3 * t));
        int centreY = (int) Math.round(384 + 200 * Math.sin(2 * Math.PI * 0.45 * t));
        VirtualDevices.setDot(remote, 0, centreX - 100, centreY, 6);
        if (t >= 6 && t < 7) {
            VirtualDevices.hideDot(remote, 1);
        } else {
            VirtualDevices.setDot(remote, 1, centreX + 100, centreY, 4);
        }
        // Two more lights below the first two, the lower pair of a four-light bar.
        VirtualDevices.setDot(remote, 2, centreX - 100, centreY + 120, 3);
        VirtualDevices.setDot(remote, 3, centreX + 100, centreY + 120, 2);
    }

    /** The Nunchuk's stick circles, and Z is held for 0.5 s every 2 s. */
    private void moveNunchuk(double t) {
        int stickX = (int) Math.round(128 + 90 * Math.cos(2 * Math.PI * 0.5 * t));
        int stickY = (int) Math.round(128 + 90 * Math.sin(2 * Math.PI * 0.5 * t));
        int buttons = t % 2 < 0.5 ? VirtualDevices.NUNCHUK_Z : 0;
        VirtualDevices.setNunchuk(remote, stickX, stickY, NUNCHUK_ZERO_G, NUNCHUK_ZERO_G, NUNCHUK_ONE_G, buttons);
    }

    private void pressButtons(double t) {
        // Each button in turn for 0.4 s out of every 0.8 s, from 0.5 s on.
        int slot = (int) Math.floor((t - 0.5) / 0.8);
        boolean held = t >= 0.5 && (t - 0.5) - slot * 0.8 < 0.4;
        VirtualDevices.setButtons(remote, held ? BUTTON_ORDER[slot % BUTTON_ORDER.length] : 0);
    }

    private void moveMice(int frame, double t) {
        VirtualDevices.moveMouse(firstMouse,
                (int) Math.round(12 * Math.cos(2 * Math.PI * 0.25 * t)),
                (int) Math.round(12 * Math.sin(2 * Math.PI * 0.25 * t)));
        click(frame, firstMouse, 0, 1.0);
        click(frame, firstMouse, 0, 4.0);
        click(frame, firstMouse, 3, 8.0);
        scroll(frame, firstMouse, +1, 3.0, 3.1, 3.2);
        scroll(frame, firstMouse, -1, 6.0, 6.1);

        if (t < 7.0) {
            VirtualDevices.moveMouse(secondMouse, 2, ((int) t % 2 == 0) ? 6 : -6);
            click(frame, secondMouse, 1, 2.5);
            click(frame, secondMouse, 2, 5.0);
            scroll(frame, secondMouse, -1, 4.5);
        } else if (at(frame, 7.0)) {
            VirtualDevices.unplugMouse(secondMouse);
        }
    }

    private void click(int frame, int mouse, int button, double seconds) {
        if (at(frame, seconds)) {
            VirtualDevices.pressMouseButton(mouse, button, true);
        } else if (at(frame, seconds + 0.1)) {
            VirtualDevices.pressMouseButton(mouse, button, false);
        }
    }

    private void scroll(int frame, int mouse, int direction, double... times) {
        for (double seconds : times) {
            if (at(frame, seconds)) {
                VirtualDevices.scrollMouse(mouse, 120 * direction);
            }
        }
    }

    private boolean at(int frame, double seconds) {
        return frame == (int) Math.round(seconds / frameSeconds);
    }

    private static int raw(double g) {
        return (int) Math.max(0, Math.min(255, Math.round(ZERO_G + g * (ONE_G - ZERO_G))));
    }
}
