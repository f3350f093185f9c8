package herd.input;

import java.util.Arrays;

/**
 * The parts of one {@link RemoteState} as a reader gathers them; {@link #build()} takes a
 * copy, so the builder may go on to the next report.
 */
final class StateBuilder {
    static final int DOTS = 4;

    int buttons;
    final float[] acceleration = {Float.NaN, Float.NaN, Float.NaN};
    final Dot[] dots = {Dot.NONE, Dot.NONE, Dot.NONE, Dot.NONE};
    ExtensionKind extension = ExtensionKind.NONE;
    Nunchuk nunchuk;
    ClassicController classicController;
    MotionPlus motionPlus;
    float battery = Float.NaN;
    boolean batteryLow;
    int leds;
    boolean rumbling;
    boolean connected = true;
    boolean hasData;
    long nanoTime;
    long sequence;
    int productId;

    StateBuilder() {
    }

    /** A builder that starts from the parts of a state. */
    StateBuilder(RemoteState from) {
        buttons = from.buttonBits();
        acceleration[0] = from.accelerationX();
        acceleration[1] = from.accelerationY();
        acceleration[2] = from.accelerationZ();
        for (int i = 0; i < DOTS; i++) {
            dots[i] = from.dot(i);
        }
        extension = from.extension();
        nunchuk = from.nunchuk().orElse(null);
        classicController = from.classicController().orElse(null);
        motionPlus = from.motionPlus().orElse(null);
        battery = from.batteryLevel();
        batteryLow = from.batteryLow();
        leds = from.leds();
        rumbling = from.rumbling();
        connected = from.connected();
        hasData = from.hasData();
        nanoTime = from.nanoTime();
        sequence = from.sequence();
        productId = from.productId();
    }

    float[] acceleration() {
        return Arrays.copyOf(acceleration, acceleration.length);
    }

    RemoteState build() {
        return new RemoteState(this);
    }
}
