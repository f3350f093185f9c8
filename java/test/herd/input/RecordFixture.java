package herd.input;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/**
 * A record as herdinput writes it, filled by hand: a data report of a remote lying still, face
 * up, with nothing seen, changed field by field.
 */
final class RecordFixture {
    private final ByteBuffer record =
            ByteBuffer.allocateDirect(NativeRemotes.RECORD_SIZE).order(ByteOrder.nativeOrder());

    RecordFixture() {
        flags(NativeRemotes.FLAG_HAS_DATA | NativeRemotes.FLAG_HAS_ACCELERATION | NativeRemotes.FLAG_HAS_DOTS
                | NativeRemotes.FLAG_DOT_SIZES | NativeRemotes.FLAG_BATTERY_KNOWN);
        record.putInt(NativeRemotes.AT_REPORT_ID, 0x33);
        acceleration(0f, 0f, 1f);
        for (int i = 0; i < 4; i++) {
            hideDot(i);
        }
        floats(NativeRemotes.AT_LEFT_STICK, Float.NaN, Float.NaN, Float.NaN, Float.NaN, Float.NaN, Float.NaN,
                Float.NaN, Float.NaN, Float.NaN, Float.NaN, Float.NaN, Float.NaN);
        record.putInt(NativeRemotes.AT_BATTERY, 0xC0);
        record.putInt(NativeRemotes.AT_LEDS, 0x1);
        record.putInt(NativeRemotes.AT_PRODUCT, 0x0306);
    }

    /** A record before any data report: NaN and -1 wherever no report gave a value. */
    static RecordFixture beforeData() {
        RecordFixture fixture = new RecordFixture().flags(0).acceleration(Float.NaN, Float.NaN, Float.NaN)
                .battery(-1);
        fixture.record.putInt(NativeRemotes.AT_REPORT_ID, 0x20);
        return fixture;
    }

    RecordFixture flags(int flags) {
        record.putInt(NativeRemotes.AT_FLAGS, flags);
        return this;
    }

    RecordFixture withFlags(int more) {
        return flags(record.getInt(NativeRemotes.AT_FLAGS) | more);
    }

    RecordFixture withoutFlags(int less) {
        return flags(record.getInt(NativeRemotes.AT_FLAGS) & ~less);
    }

    RecordFixture sequence(long sequence, long nanoTime) {
        record.putLong(NativeRemotes.AT_SEQUENCE, sequence);
        record.putLong(NativeRemotes.AT_TIME, nanoTime);
        return this;
    }

    RecordFixture buttons(int reportBits) {
        record.putInt(NativeRemotes.AT_BUTTONS, reportBits);
        return this;
    }

    RecordFixture acceleration(float x, float y, float z) {
        return floats(NativeRemotes.AT_ACCELERATION, x, y, z);
    }

    RecordFixture dot(int index, float x, float y, int size) {
        int at = NativeRemotes.AT_DOTS + index * NativeRemotes.DOT_SIZE;
        floats(at, x, y);
        record.putInt(at + 8, size);
        return this;
    }

    RecordFixture hideDot(int index) {
        return dot(index, Float.NaN, Float.NaN, Dot.UNSEEN_SIZE);
    }

    RecordFixture extension(int kind, int buttons) {
        record.putInt(NativeRemotes.AT_EXTENSION, kind);
        record.putInt(NativeRemotes.AT_EXTENSION_BUTTONS, buttons);
        return this;
    }

    RecordFixture sticks(float leftX, float leftY, float rightX, float rightY) {
        return floats(NativeRemotes.AT_LEFT_STICK, leftX, leftY, rightX, rightY);
    }

    RecordFixture triggers(float left, float right) {
        return floats(NativeRemotes.AT_TRIGGERS, left, right);
    }

    RecordFixture nunchukAcceleration(float x, float y, float z) {
        return floats(NativeRemotes.AT_NUNCHUK_ACCELERATION, x, y, z);
    }

    RecordFixture angularRate(float yaw, float roll, float pitch) {
        return floats(NativeRemotes.AT_ANGULAR_RATE, yaw, roll, pitch);
    }

    RecordFixture battery(int level) {
        record.putInt(NativeRemotes.AT_BATTERY, level);
        return this;
    }

    RecordFixture leds(int leds) {
        record.putInt(NativeRemotes.AT_LEDS, leds);
        return this;
    }

    RecordFixture product(int product) {
        record.putInt(NativeRemotes.AT_PRODUCT, product);
        return this;
    }

    RemoteState decoded() {
        return RemoteRecords.decode(record);
    }

    /** Writes this record into a reader's buffer, as the native read does. */
    void copyInto(ByteBuffer target) {
        for (int i = 0; i < NativeRemotes.RECORD_SIZE; i++) {
            target.put(i, record.get(i));
        }
    }

    private RecordFixture floats(int at, float... values) {
        for (int i = 0; i < values.length; i++) {
            record.putFloat(at + 4 * i, values[i]);
        }
        return this;
    }
}
