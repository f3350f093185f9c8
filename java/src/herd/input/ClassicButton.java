package herd.input;

/**
 * The buttons of a Classic Controller and a Classic Controller Pro.
 */
public enum ClassicButton {
    /** Button a. */
    A(0x0010),
    /** Button b. */
    B(0x0040),
    /** Button x. */
    X(0x0008),
    /** Button y. */
    Y(0x0020),
    /** The plus (start) button. */
    PLUS(0x0400),
    /** The minus (select) button. */
    MINUS(0x1000),
    /** The home button. */
    HOME(0x0800),
    /** Up on the cross pad. */
    UP(0x0001),
    /** Down on the cross pad. */
    DOWN(0x4000),
    /** Left on the cross pad. */
    LEFT(0x0002),
    /** Right on the cross pad. */
    RIGHT(0x8000),
    /** The left shoulder trigger, pressed all the way. */
    L(0x2000),
    /** The right shoulder trigger, pressed all the way. */
    R(0x0200),
    /** The left ZL button. */
    ZL(0x0080),
    /** The right ZR button. */
    ZR(0x0004);

    /** The button's bit in the controller's two button bytes (the first one high), 1 = pressed. */
    private final int mask;

    ClassicButton(int mask) {
        this.mask = mask;
    }

    /** Whether the button is pressed in the controller's button word. */
    boolean pressedIn(int buttons) {
        return (buttons & mask) != 0;
    }
}
