package herd.input;

/**
 * What a {@link MouseEvent} reports.
 */
public enum MouseEventType {
    /** An absolute position on one axis: {@link MouseEvent#value()} is the position. */
    ABSOLUTE_MOTION,
    /** A movement on one axis: {@link MouseEvent#value()} is the distance moved. */
    RELATIVE_MOTION,
    /** A button change: {@link MouseEvent#value()} is 1 when pressed, 0 when released. */
    BUTTON,
    /** One wheel step: {@link MouseEvent#value()} is +1 (away from the user) or -1. */
    WHEEL,
    /** The mouse was unplugged; it sends nothing more. */
    UNPLUGGED,
    /**
     * One step of the horizontal wheel (a tilting wheel or a second wheel):
     * {@link MouseEvent#value()} is +1 (to the right) or -1.
     */
    HORIZONTAL_WHEEL
}
