package herd.input;

import java.util.Arrays;
import java.util.Collections;
import java.util.EnumSet;
import java.util.List;
import java.util.Locale;
import java.util.Objects;
import java.util.Optional;
import java.util.Set;

/**
 * What a Wii Remote reported, as its {@link WiiRemote} last read it: an immutable value.
 *
 * <p>Read through the library {@code herdinput}, every value of one state comes from one
 * input report (or, for battery and extension, from the latest report that carried them), and
 * {@link #nanoTime()} is that report's arrival. Values no report has given yet are NaN, and
 * {@link #hasData()} is false until the first data report: a state never shows a value made
 * from no data.
 *
 * <p>Read through the fixed libraries {@code gesture_Handset} and {@code gesture_Handset2}
 * (the fall-back where {@code herdinput} cannot load), the library reads one report per call of
 * its acceleration and first-dot getters, so the reader takes them in turn: the X, Y and Z
 * acceleration and the two dots (both from one report) are each as new as one of the last four
 * reports, and there are no third and fourth dots, no extension and no battery.
 */
public final class RemoteState {
    private static final int PLUS_PRODUCT_ID = 0x0330;
    private static final RemoteState BEFORE_ANY_REPORT = new StateBuilder().build();

    private final int buttons;
    private final float accelerationX;
    private final float accelerationY;
    private final float accelerationZ;
    private final Dot[] dots;
    private final ExtensionKind extension;
    private final Nunchuk nunchuk;
    private final ClassicController classicController;
    private final MotionPlus motionPlus;
    private final float battery;
    private final boolean batteryLow;
    private final int leds;
    private final boolean rumbling;
    private final boolean connected;
    private final boolean hasData;
    private final long nanoTime;
    private final long sequence;
    private final int productId;

    RemoteState(StateBuilder parts) {
        buttons = parts.buttons;
        accelerationX = parts.acceleration[0];
        accelerationY = parts.acceleration[1];
        accelerationZ = parts.acceleration[2];
        dots = parts.dots.clone();
        extension = parts.extension;
        nunchuk = parts.nunchuk;
        classicController = parts.classicController;
        motionPlus = parts.motionPlus;
        battery = parts.battery;
        batteryLow = parts.batteryLow;
        leds = parts.leds;
        rumbling = parts.rumbling;
        connected = parts.connected;
        hasData = parts.hasData;
        nanoTime = parts.nanoTime;
        sequence = parts.sequence;
        productId = parts.productId;
    }

    /** The state before the first report: no button, NaN acceleration, no dot, time 0. */
    static RemoteState beforeAnyReport() {
        return BEFORE_ANY_REPORT;
    }

    /** This state as the last of a remote that has gone, at the time it was seen gone. */
    RemoteState disconnected(long goneAt) {
        StateBuilder parts = new StateBuilder(this);
        parts.connected = false;
        parts.rumbling = false;
        parts.nanoTime = goneAt;
        return parts.build();
    }

    /** Whether this state shows the same reading as another, whenever either was read. */
    boolean sameReading(RemoteState other) {
        return buttons == other.buttons && sameFloat(accelerationX, other.accelerationX)
                && sameFloat(accelerationY, other.accelerationY) && sameFloat(accelerationZ, other.accelerationZ)
                && Arrays.equals(dots, other.dots) && extension == other.extension
                && Objects.equals(nunchuk, other.nunchuk) && Objects.equals(classicController, other.classicController)
                && Objects.equals(motionPlus, other.motionPlus) && sameFloat(battery, other.battery)
                && batteryLow == other.batteryLow && leds == other.leds && rumbling == other.rumbling
                && connected == other.connected && hasData == other.hasData;
    }

    int buttonBits() {
        return buttons;
    }

    int productId() {
        return productId;
    }

    /** Whether the record came from a Wii Remote Plus (the one with MotionPlus inside). */
    boolean fromRemotePlus() {
        return productId == PLUS_PRODUCT_ID;
    }

    /**
     * Whether a data report has come since the remote was opened: before it, no button is
     * pressed, acceleration is NaN and no dot is seen.
     *
     * @return true once the buttons are the remote's own
     */
    public boolean hasData() {
        return hasData;
    }

    /**
     * Whether the remote was still there when this state was read. The last state of a remote
     * that was switched off, went out of range or was unplugged says false; none follows it.
     *
     * @return false for the state that tells the remote has gone
     */
    public boolean connected() {
        return connected;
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
     * @return the acceleration in g; NaN before the first report that carries it and while the
     *         remote gave no calibration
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
     * @return the dot, never null; the same as {@code dot(0)}
     */
    public Dot firstDot() {
        return dots[0];
    }

    /**
     * The second infrared dot.
     *
     * @return the dot, never null; the same as {@code dot(1)}
     */
    public Dot secondDot() {
        return dots[1];
    }

    /**
     * One of the four infrared dots the camera tracks, in the camera's own order (a dot keeps
     * its place while it stays seen). The sizes come in the camera's extended mode, which the
     * remote uses while no extension is plugged in; with one they are {@link Dot#NO_SIZE}.
     *
     * @param index 0 to 3
     * @return the dot, never null
     * @throws IndexOutOfBoundsException for another index
     */
    public Dot dot(int index) {
        if (index < 0 || index >= dots.length) {
            throw new IndexOutOfBoundsException("dot " + index + " of " + dots.length);
        }
        return dots[index];
    }

    /**
     * The four infrared dots, as {@link #dot(int)} gives them.
     *
     * @return an unmodifiable list of four
     */
    public List<Dot> dots() {
        return Collections.unmodifiableList(Arrays.asList(dots.clone()));
    }

    /**
     * What is plugged into the extension port.
     *
     * @return the kind; {@link ExtensionKind#NONE} through the fixed libraries
     */
    public ExtensionKind extension() {
        return extension;
    }

    /**
     * The Nunchuk's reading, plugged in directly or behind a MotionPlus.
     *
     * @return the reading; empty when no Nunchuk is plugged in or none of its data has come yet
     */
    public Optional<Nunchuk> nunchuk() {
        return Optional.ofNullable(nunchuk);
    }

    /**
     * The Classic Controller's reading, plugged in directly or behind a MotionPlus.
     *
     * @return the reading; empty when none is plugged in or none of its data has come yet
     */
    public Optional<ClassicController> classicController() {
        return Optional.ofNullable(classicController);
    }

    /**
     * The MotionPlus's reading.
     *
     * @return the reading; empty when none is plugged in or none of its data has come yet
     */
    public Optional<MotionPlus> motionPlus() {
        return Optional.ofNullable(motionPlus);
    }

    /**
     * The battery's level, as the remote's last status report gave it: its level byte over
     * 255 (fresh batteries read below 1).
     *
     * @return 0 to 1; NaN before the first status report and through the fixed libraries
     */
    public float batteryLevel() {
        return battery;
    }

    /**
     * Whether the remote's last status report said the battery is nearly flat.
     *
     * @return true when low
     */
    public boolean batteryLow() {
        return batteryLow;
    }

    /**
     * The player LEDs that are lit.
     *
     * @return LEDs 1 to 4 in bits 0 to 3; 0 through the fixed libraries
     */
    public int leds() {
        return leds;
    }

    /**
     * Whether the rumble motor was running as this state was read.
     *
     * @return true while rumbling
     */
    public boolean rumbling() {
        return rumbling;
    }

    /**
     * When this reading was taken, on the clock of {@link System#nanoTime()}: the report's
     * arrival.
     *
     * @return the time in nanoseconds; 0 before the first report
     */
    public long nanoTime() {
        return nanoTime;
    }

    /**
     * How many input reports the remote had sent since it was opened, this one included: a
     * gap between two states a reader saw is the number of reports it did not see.
     *
     * @return the count; 0 before the first report and through the fixed libraries
     */
    public long sequence() {
        return sequence;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof RemoteState && sameReading((RemoteState) other)
                && nanoTime == ((RemoteState) other).nanoTime && sequence == ((RemoteState) other).sequence;
    }

    @Override
    public int hashCode() {
        return ((buttons * 31 + Float.floatToIntBits(accelerationX)) * 31 + dots[0].hashCode()) * 31
                + Long.hashCode(nanoTime);
    }

    /**
     * A one-line description: pressed buttons, acceleration, the dots seen, the extension.
     *
     * @return the description
     */
    @Override
    public String toString() {
        StringBuilder text = new StringBuilder(String.format(Locale.ROOT,
                "buttons %s, acceleration (%+.2f, %+.2f, %+.2f) g, dots %s %s", pressedButtons(), accelerationX,
                accelerationY, accelerationZ, dots[0], dots[1]));
        for (int i = 2; i < dots.length; i++) {
            if (dots[i].visible()) {
                text.append(' ').append(dots[i]);
            }
        }
        appendIfPresent(text, nunchuk);
        appendIfPresent(text, classicController);
        appendIfPresent(text, motionPlus);
        if (!connected) {
            text.append(", gone");
        }
        return text.toString();
    }

    private static void appendIfPresent(StringBuilder text, Object part) {
        if (part != null) {
            text.append(", ").append(part);
        }
    }

    private static boolean sameFloat(float a, float b) {
        return Float.floatToIntBits(a) == Float.floatToIntBits(b);
    }
}
