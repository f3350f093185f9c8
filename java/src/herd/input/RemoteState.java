package herd.input;

import java.util.Collections;
import java.util.EnumSet;
import java.util.Locale;
import java.util.Set;

/**
 * What a Wii Remote reported, as its {@link WiiRemote} last read it: an immutable value.
 *
 * <p>The buttons come from the latest report. The remote's library reads one report per call
 * of its acceleration and first-dot getters, so the reader takes them in turn, one report
 * each: the X, Y and Z acceleration and the two dots (both from one report) are each as new as
 * one of the last four reports.
 */
public final class RemoteState {
    private static final RemoteState BEFORE_ANY_REPORT =
            new RemoteState(0, Float.NaN, Float.NaN, Float.NaN, new Dot(0, 0, 0), new Dot(0, 0, 0), 0L);

    private final int buttons;
    private final float accelerationX;
    private final float accelerationY;
    private final float accelerationZ;
    private final Dot firstDot;
    private final Dot secondDot;
    private final long nanoTime;

    RemoteState(int buttons, float accelerationX, float accelerationY, float accelerationZ, Dot firstDot,
            Dot secondDot, long nanoTime) {
        this.buttons = buttons;
        this.accelerationX = accelerationX;
        this.accelerationY = accelerationY;
        this.accelerationZ = accelerationZ;
        this.firstDot = firstDot;
        this.secondDot = secondDot;
        this.nanoTime = nanoTime;
    }

    /** The state before the first report: no button, NaN acceleration, no dot, time 0. */
    static RemoteState beforeAnyReport() {
        return BEFORE_ANY_REPORT;
    }

    RemoteState withButtons(int pressed, long readAt) {
        return new RemoteState(pressed, accelerationX, accelerationY, accelerationZ, firstDot, secondDot, readAt);
    }

    RemoteState withAcceleration(int axis, float g) {
        return new RemoteState(buttons, axis == 0 ? g : accelerationX, axis == 1 ? g : accelerationY,
                axis == 2 ? g : accelerationZ, firstDot, secondDot, nanoTime);
    }

    RemoteState withDots(Dot first, Dot second) {
        return new RemoteState(buttons, accelerationX, accelerationY, accelerationZ, first, second, nanoTime);
    }

    /** Whether this state shows the same reading as another, whenever either was read. */
    boolean sameReading(RemoteState other) {
        return buttons == other.buttons && sameFloat(accelerationX, other.accelerationX)
                && sameFloat(accelerationY, other.accelerationY) && sameFloat(accelerationZ, other.accelerationZ)
                && firstDot.equals(other.firstDot) && secondDot.equals(other.secondDot);
    }

    int buttonBits() {
        return buttons;
    }

    /**
     * Whether a button is held down.
     *
     * @param button the button
     * @return true while pressed
     */
    public boolean pressed(Button button) {
        return (buttons & button.bit()) != 0;
    }

    /**
     * The buttons held down.
     *
     * @return an unmodifiable set, empty when none is pressed
     */
    public Set<Button> pressedButtons() {
        EnumSet<Button> pressed = EnumSet.noneOf(Button.class);
        for (Button button : Button.values()) {
            if (pressed(button)) {
                pressed.add(button);
            }
        }
        return Collections.unmodifiableSet(pressed);
    }

    /**
     * The acceleration along the remote's X axis.
     *
     * @return the acceleration in g; NaN before the first report and while the remote gave
     *         no calibration
     */
    public float accelerationX() {
        return accelerationX;
    }

    /**
     * The acceleration along the remote's Y axis.
     *
     * @return the acceleration in g; NaN as for {@link #accelerationX()}
     */
    public float accelerationY() {
        return accelerationY;
    }

    /**
     * The acceleration along the remote's Z axis: about +1 lying still, face up.
     *
     * @return the acceleration in g; NaN as for {@link #accelerationX()}
     */
    public float accelerationZ() {
        return accelerationZ;
    }

    /**
     * The first infrared dot.
     *
     * @return the dot, never null
     */
    public Dot firstDot() {
        return firstDot;
    }

    /**
     * The second infrared dot.
     *
     * @return the dot, never null
     */
    public Dot secondDot() {
        return secondDot;
    }

    /**
     * When this reading was taken, on the clock of {@link System#nanoTime()}.
     *
     * @return the time in nanoseconds; 0 before the first report
     */
    public long nanoTime() {
        return nanoTime;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof RemoteState && sameReading((RemoteState) other)
                && nanoTime == ((RemoteState) other).nanoTime;
    }

    @Override
    public int hashCode() {
        return ((buttons * 31 + Float.floatToIntBits(accelerationX)) * 31 + firstDot.hashCode()) * 31
                + Long.hashCode(nanoTime);
    }

    /**
     * A one-line description: pressed buttons, acceleration and dots.
     *
     * @return the description
     */
    @Override
    public String toString() {
        return String.format(Locale.ROOT, "buttons %s, acceleration (%+.2f, %+.2f, %+.2f) g, dots %s %s",
                pressedButtons(), accelerationX, accelerationY, accelerationZ, firstDot, secondDot);
    }

    private static boolean sameFloat(float a, float b) {
        return Float.floatToIntBits(a) == Float.floatToIntBits(b);
    }
}
