package herd.input;

import java.util.Collections;
import java.util.EnumSet;
import java.util.Locale;
import java.util.Set;

/**
 * A Classic Controller's (or Classic Controller Pro's) reading, from the same report as the
 * {@link RemoteState} that holds it: an immutable value.
 */
public final class ClassicController {
    private final boolean pro;
    private final Stick leftStick;
    private final Stick rightStick;
    private final float leftTrigger;
    private final float rightTrigger;
    private final int buttons;

    ClassicController(boolean pro, Stick leftStick, Stick rightStick, float leftTrigger, float rightTrigger,
            int buttons) {
        this.pro = pro;
        this.leftStick = leftStick;
        this.rightStick = rightStick;
        this.leftTrigger = leftTrigger;
        this.rightTrigger = rightTrigger;
        this.buttons = buttons;
    }

    /**
     * Whether this is a Classic Controller Pro (whose shoulder triggers are buttons only).
     *
     * @return true for the Pro
     */
    public boolean pro() {
        return pro;
    }

    /**
     * The left stick.
     *
     * @return where it points
     */
    public Stick leftStick() {
        return leftStick;
    }

    /**
     * The right stick.
     *
     * @return where it points
     */
    public Stick rightStick() {
        return rightStick;
    }

    /**
     * How far the left shoulder trigger is pressed.
     *
     * @return 0 (released) to 1 (all the way); on the Pro 0 or 1
     */
    public float leftTrigger() {
        return leftTrigger;
    }

    /**
     * How far the right shoulder trigger is pressed.
     *
     * @return 0 (released) to 1 (all the way); on the Pro 0 or 1
     */
    public float rightTrigger() {
        return rightTrigger;
    }

    /**
     * Whether a button is held down.
     *
     * @param button the button
     * @return true while pressed
     */
    public boolean pressed(ClassicButton button) {
        return button.pressedIn(buttons);
    }

    /**
     * The buttons held down.
     *
     * @return an unmodifiable set, empty when none is pressed
     */
    public Set<ClassicButton> pressedButtons() {
        EnumSet<ClassicButton> pressed = EnumSet.noneOf(ClassicButton.class);
        for (ClassicButton button : ClassicButton.values()) {
            if (pressed(button)) {
                pressed.add(button);
            }
        }
        return Collections.unmodifiableSet(pressed);
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof ClassicController)) {
            return false;
        }
        ClassicController that = (ClassicController) other;
        return pro == that.pro && leftStick.equals(that.leftStick) && rightStick.equals(that.rightStick)
                && Float.floatToIntBits(leftTrigger) == Float.floatToIntBits(that.leftTrigger)
                && Float.floatToIntBits(rightTrigger) == Float.floatToIntBits(that.rightTrigger)
                && buttons == that.buttons;
    }

    @Override
    public int hashCode() {
        return ((leftStick.hashCode() * 31 + rightStick.hashCode()) * 31 + buttons) * 31
                + Float.floatToIntBits(leftTrigger) + (pro ? 1 : 0);
    }

    /**
     * A description: sticks, triggers and buttons.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return String.format(Locale.ROOT, "classic%s sticks %s %s, triggers %.2f %.2f, buttons %s",
                pro ? " pro" : "", leftStick, rightStick, leftTrigger, rightTrigger, pressedButtons());
    }
}
