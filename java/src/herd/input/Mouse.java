package herd.input;

import java.util.Objects;

/**
 * One mouse of a {@link MouseSession}: its index and its name, an immutable value.
 */
public final class Mouse {
    private final int index;
    private final String name;

    /**
     * A mouse with the given index and name.
     *
     * @param index its index in the session, from 0
     * @param name the name the system describes it by
     */
    public Mouse(int index, String name) {
        this.index = index;
        this.name = Objects.requireNonNull(name, "name");
    }

    /**
     * The mouse's index in its session; an unplugged mouse keeps it.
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
}
