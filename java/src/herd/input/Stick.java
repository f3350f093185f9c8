package herd.input;

import java.util.Locale;

/**
 * Where an analogue stick points: an immutable value, each axis from -1 (left, down) to +1
 * (right, up), about 0 at rest.
 */
public final class Stick {
    private final float x;
    private final float y;

    Stick(float x, float y) {
        this.x = x;
        this.y = y;
    }

    /**
     * The horizontal position.
     *
     * @return -1 (left) to +1 (right); NaN before the first report that carries it
     */
    public float x() {
        return x;
    }

    /**
     * The vertical position.
     *
     * @return -1 (down) to +1 (up); NaN before the first report that carries it
     */
    public float y() {
        return y;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Stick && Float.floatToIntBits(x) == Float.floatToIntBits(((Stick) other).x)
                && Float.floatToIntBits(y) == Float.floatToIntBits(((Stick) other).y);
    }

    @Override
    public int hashCode() {
        return Float.floatToIntBits(x) * 31 + Float.floatToIntBits(y);
    }

    /**
     * A description such as {@code "(+0.50, -1.00)"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return String.format(Locale.ROOT, "(%+.2f, %+.2f)", x, y);
    }
}
