package herd.input;

import java.util.Objects;

/**
 * One event of one mouse, an immutable value.
 */
public final class MouseEvent {
    /** The {@link #item()} of motion along X. */
    public static final int AXIS_X = 0;
    /** The {@link #item()} of motion along Y. */
    public static final int AXIS_Y = 1;

    private static final String[] BUTTON_NAMES = {"left", "right", "middle", "fourth", "fifth"};

    private final MouseEventType type;
    private final Mouse mouse;
    private final int item;
    private final int value;
    private final int minimum;
    private final int maximum;
    private final long nanoTime;

    /**
     * An event with the given contents.
     *
     * @param type what it reports
     * @param mouse the mouse it came from
     * @param item the axis ({@link #AXIS_X}, {@link #AXIS_Y}) or button (0 left, 1 right,
     *        2 middle, 3, 4); 0 for the other types
     * @param value the position, distance, button state or wheel direction
     * @param minimum the lower bound of an absolute position, 0 when the system gives none
     * @param maximum the upper bound of an absolute position, 0 when the system gives none
     * @param nanoTime when it was collected, on the clock of {@link System#nanoTime()}
     */
    public MouseEvent(MouseEventType type, Mouse mouse, int item, int value, int minimum, int maximum,
            long nanoTime) {
        this.type = Objects.requireNonNull(type, "type");
        this.mouse = Objects.requireNonNull(mouse, "mouse");
        this.item = item;
        this.value = value;
        this.minimum = minimum;
        this.maximum = maximum;
        this.nanoTime = nanoTime;
    }

    /**
     * What this event reports.
     *
     * @return the type
     */
    public MouseEventType type() {
        return type;
    }

    /**
     * The mouse it came from.
     *
     * @return the mouse with its index and name
     */
    public Mouse mouse() {
        return mouse;
    }

    /**
     * The axis of a motion or the button of a button change.
     *
     * @return {@link #AXIS_X} or {@link #AXIS_Y} for motion; 0 left, 1 right, 2 middle, 3 and
     *         4 the side buttons for a button change; 0 otherwise
     */
    public int item() {
        return item;
    }

    /**
     * The position, distance, button state (1 pressed, 0 released) or wheel direction.
     *
     * @return the value; 0 for {@link MouseEventType#UNPLUGGED}
     */
    public int value() {
        return value;
    }

    /**
     * The lower bound of an absolute position, where the system gives one (absolute pointers
     * on Linux do).
     *
     * @return the bound, 0 when none is given
     */
    public int minimum() {
        return minimum;
    }

    /**
     * The upper bound of an absolute position, where the system gives one.
     *
     * @return the bound, 0 when none is given
     */
    public int maximum() {
        return maximum;
    }

    /**
     * When the session collected this event, on the clock of {@link System#nanoTime()}.
     *
     * @return the time in nanoseconds
     */
    public long nanoTime() {
        return nanoTime;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof MouseEvent)) {
            return false;
        }
        MouseEvent event = (MouseEvent) other;
        return type == event.type && mouse.equals(event.mouse) && item == event.item && value == event.value
                && minimum == event.minimum && maximum == event.maximum && nanoTime == event.nanoTime;
    }

    @Override
    public int hashCode() {
        return Objects.hash(type, mouse, item, value, minimum, maximum, nanoTime);
    }

    /**
     * A one-line description, for example {@code "RELATIVE_MOTION mouse 1 X=+5"},
     * {@code "BUTTON mouse 0 left pressed"} or {@code "WHEEL mouse 0 -1"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        String head = type + " mouse " + mouse.index();
        switch (type) {
            case ABSOLUTE_MOTION:
                return head + " " + axisName() + "=" + value;
            case RELATIVE_MOTION:
                return head + " " + axisName() + "=" + signed(value);
            case BUTTON:
                return head + " " + buttonName() + (value != 0 ? " pressed" : " released");
            case WHEEL:
            case HORIZONTAL_WHEEL:
                return head + " " + signed(value);
            default:
                return head;
        }
    }

    private String axisName() {
        return item == AXIS_X ? "X" : item == AXIS_Y ? "Y" : "axis" + item;
    }

    private String buttonName() {
        return item >= 0 && item < BUTTON_NAMES.length ? BUTTON_NAMES[item] : "button" + item;
    }

    private static String signed(int value) {
        return value > 0 ? "+" + value : Integer.toString(value);
    }
}
