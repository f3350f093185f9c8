package herd.input;

/**
 * The eleven buttons of a Wii Remote.
 */
public enum Button {
    /** Button A. */
    A,
    /** Button B, the trigger underneath. */
    B,
    /** Button 1. */
    ONE,
    /** Button 2. */
    TWO,
    /** The plus button. */
    PLUS,
    /** The minus button. */
    MINUS,
    /** The home button. */
    HOME,
    /** Up on the cross pad. */
    UP,
    /** Down on the cross pad. */
    DOWN,
    /** Left on the cross pad. */
    LEFT,
    /** Right on the cross pad. */
    RIGHT;

    /** This button's bit in a set of pressed buttons. */
    int bit() {
        return 1 << ordinal();
    }

    /** This button's bit when pressed, otherwise 0. */
    int bitIf(boolean pressed) {
        return pressed ? bit() : 0;
    }
}
