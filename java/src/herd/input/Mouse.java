package herd.input;

import java.util.Objects;

/**
 * One mouse of a {@link MouseSession}: its index, its name and what the system tells of its
 * identity, an immutable value. Two mice of one model have the same name, vendor and product;
 * their {@link #path()} (the port they are plugged into) tells them apart.
 */
public final class Mouse {
    private final int index;
    private final String name;
    private final Identity identity;
    private final int[] ranges;

    /**
     * A mouse with the given index and name, and no further identity.
     *
     * @param index its index in the session, from 0
     * @param name the name the system describes it by
     */
    public Mouse(int index, String name) {
        this(index, name, new Identity(0, 0, 0, "", ""), new int[4]);
    }

    private Mouse(int index, String name, Identity identity, int[] ranges) {
        this.index = index;
        this.name = Objects.requireNonNull(name, "name");
        this.identity = identity;
        this.ranges = ranges;
    }

    static Mouse found(int index, FoundMouse found) {
        return new Mouse(index, found.name,
                new Identity(found.bus, found.vendorId, found.productId, found.path, found.serial),
                new int[] {found.minimumX, found.maximumX, found.minimumY, found.maximumY});
    }

    /** What tells this mouse apart from others when it comes back; null when nothing does. */
    Identity identity() {
        return identity.path.isEmpty() && identity.serial.isEmpty() ? null : identity;
    }

    /**
     * The mouse's index in its session; an unplugged mouse keeps it, and a mouse plugged in
     * again at the same port gets it back.
     *
     * @return 0 to the number of mice minus 1
     */
    public int index() {
        return index;
    }

    /**
     * The name the system describes the mouse by, for example {@code "HID-compliant mouse"}.
     *
     * @return the name, never null
     */
    public String name() {
        return name;
    }

    /**
     * The USB or Bluetooth vendor id.
     *
     * @return the id, 0 when the system gives none
     */
    public int vendorId() {
        return identity.vendorId;
    }

    /**
     * The vendor's product id.
     *
     * @return the id, 0 when the system gives none
     */
    public int productId() {
        return identity.productId;
    }

    /**
     * The bus the mouse is on, as the system numbers it (on Linux {@code BUS_USB} 3,
     * {@code BUS_BLUETOOTH} 5, {@code BUS_VIRTUAL} 6).
     *
     * @return the bus, 0 when the system gives none
     */
    public int bus() {
        return identity.bus;
    }

    /**
     * Where the mouse is attached, for example {@code "usb-0000:00:14.0-2/input0"}: the same
     * for a mouse plugged into the same port again, different for two mice of one model.
     *
     * @return the path, empty when the system gives none
     */
    public String path() {
        return identity.path;
    }

    /**
     * The mouse's unique id (its serial number, or a Bluetooth address), where it has one.
     *
     * @return the id, empty when it has none
     */
    public String serial() {
        return identity.serial;
    }

    /**
     * The lowest absolute position along X, for a mouse that reports positions.
     *
     * @return the bound, 0 when none is given
     */
    public int minimumX() {
        return ranges[0];
    }

    /**
     * The highest absolute position along X.
     *
     * @return the bound, 0 when none is given
     */
    public int maximumX() {
        return ranges[1];
    }

    /**
     * The lowest absolute position along Y.
     *
     * @return the bound, 0 when none is given
     */
    public int minimumY() {
        return ranges[2];
    }

    /**
     * The highest absolute position along Y.
     *
     * @return the bound, 0 when none is given
     */
    public int maximumY() {
        return ranges[3];
    }

    /**
     * Two mice are equal when they have the same index and name: in one session, the same mouse.
     *
     * @param other the other object
     * @return true when equal
     */
    @Override
    public boolean equals(Object other) {
        return other instanceof Mouse && index == ((Mouse) other).index && name.equals(((Mouse) other).name);
    }

    @Override
    public int hashCode() {
        return index * 31 + name.hashCode();
    }

    /**
     * A description such as {@code "mouse 1 (Logitech USB Optical Mouse)"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return "mouse " + index + " (" + name + ")";
    }

    /** Bus, vendor, product, path and serial: what a mouse that comes back is known by. */
    static final class Identity {
        final int bus;
        final int vendorId;
        final int productId;
        final String path;
        final String serial;

        Identity(int bus, int vendorId, int productId, String path, String serial) {
            this.bus = bus;
            this.vendorId = vendorId;
            this.productId = productId;
            this.path = path;
            this.serial = serial;
        }

        @Override
        public boolean equals(Object other) {
            if (!(other instanceof Identity)) {
                return false;
            }
            Identity that = (Identity) other;
            return bus == that.bus && vendorId == that.vendorId && productId == that.productId
                    && path.equals(that.path) && serial.equals(that.serial);
        }

        @Override
        public int hashCode() {
            return Objects.hash(bus, vendorId, productId, path, serial);
        }
    }
}
