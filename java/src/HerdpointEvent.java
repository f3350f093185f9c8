/**
 * One event of {@link Herdpoint}, filled in by {@link Herdpoint#PollEvent(Object)}.
 */
public final class HerdpointEvent {
    /** {@link #type} of an absolute position on one axis: {@link #value} is the position. */
    public static final int ABS_MOTION = 0;
    /** {@link #type} of a movement on one axis: {@link #value} is the distance moved. */
    public static final int REL_MOTION = 1;
    /** {@link #type} of a button change: {@link #value} is 1 when pressed, 0 when released. */
    public static final int BUTTON = 2;
    /** {@link #type} of one wheel step: {@link #value} is +1 or -1. */
    public static final int SCROLL = 3;
    /** {@link #type} of an unplugged mouse; {@link #item} and {@link #value} mean nothing. */
    public static final int DISCONNECT = 4;

    /** The {@link #item} of motion along X. */
    public static final int AXIS_X = 0;
    /** The {@link #item} of motion along Y. */
    public static final int AXIS_Y = 1;

    private static final String[] TYPE_NAMES = {"ABS_MOTION", "REL_MOTION", "BUTTON", "SCROLL", "DISCONNECT"};
    private static final String[] BUTTON_NAMES = {"left", "right", "middle", "fourth", "fifth"};

    /** The kind of event: {@link #ABS_MOTION} to {@link #DISCONNECT}. */
    public int type;
    /** The index of the mouse it came from, as {@link Herdpoint#DeviceName(int)} takes it. */
    public int device;
    /**
     * The axis ({@link #AXIS_X}, {@link #AXIS_Y}) or button (0 left, 1 right, 2 middle, 3, 4).
     * On Linux the touch of a touchscreen without a left button is button 0.
     */
    public int item;
    /** The position, distance, button state or wheel direction; see the type constants. */
    public int value;
    /**
     * The lower bound of {@link #value}: for {@link #ABS_MOTION} on Linux, the minimum of the
     * device's axis; otherwise 0 (on Windows absolute positions span 0 to 65535).
     */
    public int minval;
    /**
     * The upper bound of {@link #value}: for {@link #ABS_MOTION} on Linux, the maximum of the
     * device's axis; otherwise 0.
     */
    public int maxval;

    /** An event with all fields 0, ready to be filled by {@link Herdpoint#PollEvent(Object)}. */
    public HerdpointEvent() {
    }

    /**
     * A one-line description, for example {@code "REL_MOTION device=1 X=+5"},
     * {@code "BUTTON device=0 left pressed"} or {@code "SCROLL device=0 wheel -1"}.
     *
     * @return the description
     */
    @Override
    public String toString() {
        String head = (type >= 0 && type < TYPE_NAMES.length ? TYPE_NAMES[type] : "type=" + type)
                + " device=" + device;
        switch (type) {
            case ABS_MOTION:
                return head + " " + axisName() + "=" + value;
            case REL_MOTION:
                return head + " " + axisName() + "=" + signed(value);
            case BUTTON:
                return head + " " + buttonName() + (value != 0 ? " pressed" : " released");
            case SCROLL:
                return head + " wheel " + signed(value);
            case DISCONNECT:
                return head;
            default:
                return head + " item=" + item + " value=" + value + " minval=" + minval + " maxval=" + maxval;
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
