package herd.input;

/**
 * One infrared dot as a Wii Remote's camera saw it: an immutable value.
 */
public final class Dot {
    /** The size a remote reports for a dot its camera does not see. */
    public static final int UNSEEN_SIZE = 15;

    private final float x;
    private final float y;
    private final int size;

    /**
     * A dot with the given position and size.
     *
     * @param x the horizontal position, 0.0 (left) to just below 1.0 (right)
     * @param y the vertical position, 0.0 (top) to about 1.33
     * @param size the size, 0 to 15; {@link #UNSEEN_SIZE} for a dot that is not seen
     */
    public Dot(float x, float y, int size) {
        this.x = x;
        this.y = y;
        this.size = size;
    }

    /**
     * The horizontal position as a fraction of the camera's width.
     *
     * @return 0.0 (left) to just below 1.0 (right); 0.0 when the dot is not seen
     */
    public float x() {
        return x;
    }

    /**
     * The vertical position as a fraction of the camera's height (768); the camera reports up
     * to 1023 on both axes, so it may exceed 1.
     *
     * @return 0.0 (top) to about 1.33; 0.0 when the dot is not seen
     */
    public float y() {
        return y;
    }

    /**
     * The size the camera reports.
     *
     * @return 0 to 15; {@link #UNSEEN_SIZE} when the dot is not seen, 0 before any infrared
     *         report
     */
    public int size() {
        return size;
    }

    /**
     * Whether the camera sees this dot.
     *
     * @return true when it has a position; false when not seen or before any infrared report
     */
    public boolean visible() {
        return size != UNSEEN_SIZE && (x != 0.0f || y != 0.0f);
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Dot)) {
            return false;
        }
        Dot dot = (Dot) other;
        return Float.floatToIntBits(x) == Float.floatToIntBits(dot.x)
                && Float.floatToIntBits(y) == Float.floatToIntBits(dot.y) && size == dot.size;
    }

    @Override
    public int hashCode() {
        return (Float.floatToIntBits(x) * 31 + Float.floatToIntBits(y)) * 31 + size;
    }

    /**
     * A description such as {@code "(0.500, 0.375) size 3"}, or {@code "unseen"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return visible() ? String.format(java.util.Locale.ROOT, "(%.3f, %.3f) size %d", x, y, size) : "unseen";
    }
}
