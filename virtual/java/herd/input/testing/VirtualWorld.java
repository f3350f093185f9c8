package herd.input.testing;

/**
 * The simulated devices a program meets while it runs over the virtual-devices flavour of the
 * libraries: Wii Remotes and mice that a test plugs in, drives and breaks, with no hardware.
 * {@code herd.input.WiiRemote} and {@code herd.input.MouseSession} read them as they read real
 * ones. There is one such world per process.
 *
 * <p>The flavour's libraries are those in {@code dist/linux-x64-virtual/}, which
 * {@code herd.input} loads in place of the ordinary ones when {@code java.library.path} or the
 * system property {@code herd.library.dir} names that directory. Otherwise the first use of
 * this class takes the copies that herd-input-testing.jar carries (Linux on x64 and 64-bit
 * ARM): plug the devices in before the JVM's first {@code WiiRemote} or {@code MouseSession}
 * opens.
 *
 * <pre>
 * VirtualWorld.reset();
 * VirtualRemote remote = VirtualWorld.plugRemote();
 * remote.press(Button.A);
 * VirtualMouse mouse = VirtualWorld.plugMouse("Test Mouse");
 * mouse.move(3, -2);
 * </pre>
 *
 * <p>Its methods may be called from any thread, also while the libraries run on others.
 */
public final class VirtualWorld {
    private VirtualWorld() {
    }

    /**
     * Empties the world: no remotes, no mice, no faults, clock at 0. Close every
     * {@code WiiRemote} and {@code MouseSession} first: the handles they hold are forgotten, and
     * the remotes and mice plugged so far are gone.
     */
    public static void reset() {
        VirtualNatives.reset();
    }

    /**
     * Plugs in a Wii Remote with nothing in its extension port. It lies still, face up: 0 g on
     * X and Y, +1 g on Z, no button pressed, no infrared dot seen.
     *
     * @return the remote; the first one plugged since {@link #reset()} opens as
     *         {@code RemoteSlot.FIRST}, the second as {@code RemoteSlot.SECOND}
     */
    public static VirtualRemote plugRemote() {
        return new VirtualRemote(VirtualNatives.addRemote(false));
    }

    /**
     * Plugs in a Wii Remote with a nunchuk in its extension port.
     *
     * @return the remote
     */
    public static VirtualRemote plugRemoteWithNunchuk() {
        return new VirtualRemote(VirtualNatives.addRemote(true));
    }

    /**
     * Plugs in a USB mouse of its own port, which a running {@code MouseSession} sees at once.
     *
     * @param name the name the system reports for it
     * @return the mouse
     */
    public static VirtualMouse plugMouse(String name) {
        return new VirtualMouse(VirtualNatives.addMouse(name));
    }

    /**
     * Plugs in a USB mouse with the identity a program may tell mice apart by.
     *
     * @param name the name the system reports for it
     * @param vendorId its USB vendor id
     * @param productId its USB product id
     * @param port where it is plugged in, as the kernel's physical path gives it, for example
     *        {@code "usb-0000:00:14.0-3/input0"}
     * @param serial its unique id, empty for none
     * @return the mouse
     */
    public static VirtualMouse plugMouse(String name, int vendorId, int productId, String port, String serial) {
        return new VirtualMouse(VirtualNatives.plugMouse(name, vendorId, productId, port, serial, true));
    }

    /**
     * Makes every remote's reports late, as over a radio link that drops out: while held, no
     * report arrives and every read waits in vain; released, they flow again.
     *
     * @param late true to hold the reports back, false to let them arrive
     */
    public static void delayRemoteReports(boolean late) {
        VirtualNatives.holdHidInput(late);
    }
}
