package herd.input;

/**
 * One infrared dot as a Wii Remote's camera saw it: an immutable value.
 */
public final class Dot {
    /** The size a remote reports for a dot its camera does not see. */
    public static final int UNSEEN_SIZE = 15;
    /**
     * The size of a seen dot while the camera reports positions only (its basic mode, which
     * a remote uses while an extension sends data too).
     */
    public static final int NO_SIZE = -1;

    /** What the camera's width and height are in its own units. */
    private static final float CAMERA_WIDTH = 1024.0f;
    private static final float CAMERA_HEIGHT = 768.0f;
    /** The dot before any infrared report. */
    static final Dot NONE = new Dot(0.0f, 0.0f, 0);
    static final Dot UNSEEN = new Dot(0.0f, 0.0f, UNSEEN_SIZE);

    private final float x;
    private final float y;
    private final int size;
    private final boolean visible;

    /**
     * A dot with the given position and size.
     *
     * @param x the horizontal position, 0.0 (left) to just below 1.0 (right)
     * @param y the vertical position, 0.0 (top) to about 1.33
     * @param size the size, 0 to 15; {@link #UNSEEN_SIZE} for a dot that is not seen
     */
    public Dot(float x, float y, int size) {
        this(x, y, size, size != UNSEEN_SIZE && (x != 0.0f || y != 0.0f));
    }

    private Dot(float x, float y, int size, boolean visible) {
        this.x = x;
        this.y = y;
        this.size = size;
        this.visible = visible;
    }

    /**
     * The dot of a camera position (0..1023, 0..767 in the camera's units; NaN when unseen),
     * which is seen wherever it lies, the corner (0, 0) included.
     */
    static Dot fromCamera(float cameraX, float cameraY, int size) {
        if (Float.isNaN(cameraX) || Float.isNaN(cameraY)) {
            return UNSEEN;
        }
        return new Dot(cameraX / CAMERA_WIDTH, cameraY / CAMERA_HEIGHT, size, true);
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
     *         report, {@link #NO_SIZE} for a seen dot while the camera gives no sizes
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
        return visible;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Dot)) {
            return false;
        }
        Dot dot = (Dot) other;
        return Float.floatToIntBits(x) == Float.floatToIntBits(dot.x)
                && Float.floatToIntBits(y) == Float.floatToIntBits(dot.y) && size == dot.size
                && visible == dot.visible;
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
        if (!visible) {
            return "unseen";
        }
        String at = String.format(java.util.Locale.ROOT, "(%.3f, %.3f)", x, y);
        return size == NO_SIZE ? at : at + " size " + size;
    }
}
