package herd.input;

import java.nio.ByteBuffer;

/**
 * Turns the record that {@link NativeRemotes#read} writes into the {@link RemoteState} it
 * describes. Each part is taken only where the record's flags say it came from a report, so a
 * state never shows bytes that no report gave.
 */
final class RemoteRecords {
    private static final float BATTERY_FULL_SCALE = 255.0f;
    private static final int LED_BITS = 0x0F;

    private RemoteRecords() {
    }

    static RemoteState decode(ByteBuffer record) {
        int flags = record.getInt(NativeRemotes.AT_FLAGS);
        StateBuilder parts = new StateBuilder();
        parts.hasData = has(flags, NativeRemotes.FLAG_HAS_DATA);
        parts.nanoTime = record.getLong(NativeRemotes.AT_TIME);
        parts.sequence = record.getLong(NativeRemotes.AT_SEQUENCE);
        parts.productId = record.getInt(NativeRemotes.AT_PRODUCT);
        parts.leds = record.getInt(NativeRemotes.AT_LEDS) & LED_BITS;
        parts.rumbling = has(flags, NativeRemotes.FLAG_RUMBLING);
        if (parts.hasData) {
            parts.buttons = Button.fromReport(record.getInt(NativeRemotes.AT_BUTTONS));
        }
        if (has(flags, NativeRemotes.FLAG_HAS_ACCELERATION)) {
            readFloats(record, NativeRemotes.AT_ACCELERATION, parts.acceleration);
        }
        if (has(flags, NativeRemotes.FLAG_HAS_DOTS)) {
            boolean sized = has(flags, NativeRemotes.FLAG_DOT_SIZES);
            for (int i = 0; i < StateBuilder.DOTS; i++) {
                parts.dots[i] = dot(record, NativeRemotes.AT_DOTS + i * NativeRemotes.DOT_SIZE, sized);
            }
        }
        int battery = record.getInt(NativeRemotes.AT_BATTERY);
        if (has(flags, NativeRemotes.FLAG_BATTERY_KNOWN) && battery >= 0) {
            parts.battery = Math.min(battery, BATTERY_FULL_SCALE) / BATTERY_FULL_SCALE;
            parts.batteryLow = has(flags, NativeRemotes.FLAG_BATTERY_LOW);
        }
        parts.extension = ExtensionKind.ofCode(record.getInt(NativeRemotes.AT_EXTENSION));
        if (has(flags, NativeRemotes.FLAG_HAS_EXTENSION_DATA)) {
            readExtension(record, flags, parts);
        }
        return parts.build();
    }

    private static Dot dot(ByteBuffer record, int at, boolean sized) {
        int size = record.getInt(at + 8);
        return Dot.fromCamera(record.getFloat(at), record.getFloat(at + 4), sized ? size : Dot.NO_SIZE);
    }

    private static void readExtension(ByteBuffer record, int flags, StateBuilder parts) {
        int buttons = record.getInt(NativeRemotes.AT_EXTENSION_BUTTONS);
        Stick left = stick(record, NativeRemotes.AT_LEFT_STICK);
        if (parts.extension.carriesNunchuk()) {
            float[] acceleration = new float[3];
            readFloats(record, NativeRemotes.AT_NUNCHUK_ACCELERATION, acceleration);
            parts.nunchuk = new Nunchuk(left, buttons, acceleration);
        }
        if (parts.extension.carriesClassicController()) {
            parts.classicController = new ClassicController(parts.extension == ExtensionKind.CLASSIC_CONTROLLER_PRO,
                    left, stick(record, NativeRemotes.AT_RIGHT_STICK), record.getFloat(NativeRemotes.AT_TRIGGERS),
                    record.getFloat(NativeRemotes.AT_TRIGGERS + 4), buttons);
        }
        if (parts.extension.carriesMotionPlus()) {
            float[] rates = new float[3];
            readFloats(record, NativeRemotes.AT_ANGULAR_RATE, rates);
            parts.motionPlus = new MotionPlus(rates[0], rates[1], rates[2],
                    has(flags, NativeRemotes.FLAG_GYRO_SLOW_YAW), has(flags, NativeRemotes.FLAG_GYRO_SLOW_ROLL),
                    has(flags, NativeRemotes.FLAG_GYRO_SLOW_PITCH));
        }
    }

    private static Stick stick(ByteBuffer record, int at) {
        return new Stick(record.getFloat(at), record.getFloat(at + 4));
    }

    private static void readFloats(ByteBuffer record, int at, float[] into) {
        for (int i = 0; i < into.length; i++) {
            into[i] = record.getFloat(at + 4 * i);
        }
    }

    private static boolean has(int flags, int flag) {
        return (flags & flag) != 0;
    }
}
