package herd.input;

/**
 * The eleven buttons of a Wii Remote.
 */
public enum Button {
    /** Button A. */
    A(0x0008),
    /** Button B, the trigger underneath. */
    B(0x0004),
    /** Button 1. */
    ONE(0x0002),
    /** Button 2. */
    TWO(0x0001),
    /** The plus button. */
    PLUS(0x1000),
    /** The minus button. */
    MINUS(0x0010),
    /** The home button. */
    HOME(0x0080),
    /** Up on the cross pad. */
    UP(0x0800),
    /** Down on the cross pad. */
    DOWN(0x0400),
    /** Left on the cross pad. */
    LEFT(0x0100),
    /** Right on the cross pad. */
    RIGHT(0x0200);

    private static final Button[] ALL = values();

    /** The button's bit in the remote's two button bytes, the first byte high. */
    private final int reportMask;

    Button(int reportMask) {
        this.reportMask = reportMask;
    }

    /** The set of {@link #bit()}s of the buttons pressed in a report's button bytes. */
    static int fromReport(int reportBits) {
        int bits = 0;
        for (Button button : ALL) {
            if ((reportBits & button.reportMask) != 0) {
                bits |= button.bit();
            }
        }
        return bits;
    }

    /** This button's bit in a set of pressed buttons. */
    int bit() {
        return 1 << ordinal();
    }

    /** This button's bit when pressed, otherwise 0. */
    int bitIf(boolean pressed) {
        return pressed ? bit() : 0;
    }
}
