package herd.input;

import java.util.Arrays;
import java.util.Locale;

/**
 * A Nunchuk's reading, from the same report as the {@link RemoteState} that holds it: an
 * immutable value.
 */
public final class Nunchuk {
    private static final int C = 0x01;
    private static final int Z = 0x02;

    private final Stick stick;
    private final int buttons;
    private final float[] acceleration;

    Nunchuk(Stick stick, int buttons, float[] acceleration) {
        this.stick = stick;
        this.buttons = buttons;
        this.acceleration = acceleration.clone();
    }

    /**
     * The stick.
     *
     * @return where it points
     */
    public Stick stick() {
        return stick;
    }

    /**
     * Whether the C button (the small upper one) is held down.
     *
     * @return true while pressed
     */
    public boolean c() {
        return (buttons & C) != 0;
    }

    /**
     * Whether the Z button (the large trigger) is held down.
     *
     * @return true while pressed
     */
    public boolean z() {
        return (buttons & Z) != 0;
    }

    /**
     * The Nunchuk's acceleration along its X axis.
     *
     * @return the acceleration in g; NaN before a report that carries it
     */
    public float accelerationX() {
        return acceleration[0];
    }

    /**
     * The Nunchuk's acceleration along its Y axis.
     *
     * @return the acceleration in g; NaN before a report that carries it
     */
    public float accelerationY() {
        return acceleration[1];
    }

    /**
     * The Nunchuk's acceleration along its Z axis: about +1 held level.
     *
     * @return the acceleration in g; NaN before a report that carries it
     */
    public float accelerationZ() {
        return acceleration[2];
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Nunchuk && stick.equals(((Nunchuk) other).stick)
                && buttons == ((Nunchuk) other).buttons && Arrays.equals(acceleration, ((Nunchuk) other).acceleration);
    }

    @Override
    public int hashCode() {
        return (stick.hashCode() * 31 + buttons) * 31 + Arrays.hashCode(acceleration);
    }

    /**
     * A description: stick, buttons and acceleration.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return String.format(Locale.ROOT, "nunchuk stick %s%s%s, acceleration (%+.2f, %+.2f, %+.2f) g", stick,
                c() ? " C" : "", z() ? " Z" : "", acceleration[0], acceleration[1], acceleration[2]);
    }
}
