package herd.input;

import java.nio.ByteBuffer;
import java.nio.IntBuffer;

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
        return new Reader(record).decode(0);
    }

    /** Decodes the records of one buffer, one thread at a time, with no copy made per record but the state. */
    static final class Reader {
        private final ByteBuffer records;
        private final IntBuffer words;
        private final int[] record = new int[NativeRemotes.RECORD_SIZE / Integer.BYTES];

        Reader(ByteBuffer records) {
            this.records = records;
            this.words = records.asIntBuffer();
        }

        /** The state of the record at a byte offset. */
        RemoteState decode(int at) {
            // One bulk copy of the 32-bit fields: until the JIT has compiled them, each ByteBuffer
            // getter is a deep chain of calls, which a remote's 100 reports a second would pay 30 times.
            words.position(at / Integer.BYTES);
            words.get(record);
            return RemoteRecords.decode(record, records.getLong(at + NativeRemotes.AT_TIME),
                    records.getLong(at + NativeRemotes.AT_SEQUENCE));
        }
    }

    private static RemoteState decode(int[] record, long nanoTime, long sequence) {
        int flags = word(record, NativeRemotes.AT_FLAGS);
        StateBuilder parts = new StateBuilder();
        parts.hasData = has(flags, NativeRemotes.FLAG_HAS_DATA);
        parts.nanoTime = nanoTime;
        parts.sequence = sequence;
        parts.productId = word(record, NativeRemotes.AT_PRODUCT);
        parts.leds = word(record, NativeRemotes.AT_LEDS) & LED_BITS;
        parts.rumbling = has(flags, NativeRemotes.FLAG_RUMBLING);
        if (parts.hasData) {
            parts.buttons = Button.fromReport(word(record, NativeRemotes.AT_BUTTONS));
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
        int battery = word(record, NativeRemotes.AT_BATTERY);
        if (has(flags, NativeRemotes.FLAG_BATTERY_KNOWN) && battery >= 0) {
            parts.battery = Math.min(battery, BATTERY_FULL_SCALE) / BATTERY_FULL_SCALE;
            parts.batteryLow = has(flags, NativeRemotes.FLAG_BATTERY_LOW);
        }
        parts.extension = ExtensionKind.ofCode(word(record, NativeRemotes.AT_EXTENSION));
        if (has(flags, NativeRemotes.FLAG_HAS_EXTENSION_DATA)) {
            readExtension(record, flags, parts);
        }
        return parts.build();
    }

    private static Dot dot(int[] record, int at, boolean sized) {
        int size = word(record, at + 8);
        return Dot.fromCamera(real(record, at), real(record, at + 4), sized ? size : Dot.NO_SIZE);
    }

    private static void readExtension(int[] record, int flags, StateBuilder parts) {
        int buttons = word(record, NativeRemotes.AT_EXTENSION_BUTTONS);
        Stick left = stick(record, NativeRemotes.AT_LEFT_STICK);
        if (parts.extension.carriesNunchuk()) {
            float[] acceleration = new float[3];
            readFloats(record, NativeRemotes.AT_NUNCHUK_ACCELERATION, acceleration);
            parts.nunchuk = new Nunchuk(left, buttons, acceleration);
        }
        if (parts.extension.carriesClassicController()) {
            parts.classicController = new ClassicController(parts.extension == ExtensionKind.CLASSIC_CONTROLLER_PRO,
                    left, stick(record, NativeRemotes.AT_RIGHT_STICK), real(record, NativeRemotes.AT_TRIGGERS),
                    real(record, NativeRemotes.AT_TRIGGERS + 4), buttons);
        }
        if (parts.extension.carriesMotionPlus()) {
            float[] rates = new float[3];
            readFloats(record, NativeRemotes.AT_ANGULAR_RATE, rates);
            parts.motionPlus = new MotionPlus(rates[0], rates[1], rates[2],
                    has(flags, NativeRemotes.FLAG_GYRO_SLOW_YAW), has(flags, NativeRemotes.FLAG_GYRO_SLOW_ROLL),
                    has(flags, NativeRemotes.FLAG_GYRO_SLOW_PITCH));
        }
    }

    private static Stick stick(int[] record, int at) {
        return new Stick(real(record, at), real(record, at + 4));
    }

    private static void readFloats(int[] record, int at, float[] into) {
        for (int i = 0; i < into.length; i++) {
            into[i] = real(record, at + 4 * i);
        }
    }

    private static int word(int[] record, int at) {
        return record[at / Integer.BYTES];
    }

    private static float real(int[] record, int at) {
        return Float.intBitsToFloat(word(record, at));
    }

    private static boolean has(int flags, int flag) {
        return (flags & flag) != 0;
    }
}
