package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.EnumSet;
import java.util.Optional;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * One record of herdinput becomes one RemoteState: every part taken only where the record's
 * flags say a report gave it, the extensions decoded by their kind.
 */
class RemoteRecordsTest {
    private static final float EPSILON = 1e-6f;

    @Test
    void beforeTheFirstDataReportNothingLooksLikeAReading() {
        RemoteState state = RecordFixture.beforeData().buttons(0x0008).decoded();

        assertFalse(state.hasData());
        assertTrue(Float.isNaN(state.accelerationX()) && Float.isNaN(state.accelerationZ()), state.toString());
        assertEquals(EnumSet.noneOf(Button.class), state.pressedButtons(), "buttons without a data report");
        assertFalse(state.firstDot().visible());
        assertTrue(Float.isNaN(state.batteryLevel()));
        assertTrue(state.connected());
    }

    @Test
    void bytesTheFlagsDoNotVouchForAreNotShown() {
        RemoteState state = new RecordFixture().withoutFlags(NativeRemotes.FLAG_HAS_ACCELERATION
                | NativeRemotes.FLAG_HAS_DOTS | NativeRemotes.FLAG_BATTERY_KNOWN).dot(0, 100, 200, 3).decoded();

        assertTrue(state.hasData());
        assertTrue(Float.isNaN(state.accelerationY()), "acceleration from a report without it");
        assertFalse(state.dot(0).visible(), "a dot from a report without infrared bytes");
        assertTrue(Float.isNaN(state.batteryLevel()), "battery before a status report");
    }

    @ParameterizedTest(name = "report bits {0} are {1}")
    @CsvSource({
        "0x0008, A", "0x0004, B", "0x0002, ONE", "0x0001, TWO", "0x1000, PLUS", "0x0010, MINUS",
        "0x0080, HOME", "0x0800, UP", "0x0400, DOWN", "0x0100, LEFT", "0x0200, RIGHT"})
    void eachButtonComesFromItsReportBit(String bits, Button button) {
        RemoteState state = new RecordFixture().buttons(Integer.decode(bits)).decoded();

        assertEquals(EnumSet.of(button), state.pressedButtons());
    }

    @Test
    void allFourDotsWithTheirSizesAndPositionsAsFractions() {
        RemoteState state = new RecordFixture().dot(0, 512, 384, 3).dot(1, 0, 0, 1).dot(3, 1023, 767, 15)
                .acceleration(0.5f, -1f, 2f).sequence(7, 123_456_789L).decoded();

        assertEquals(new Dot(0.5f, 0.5f, 3), state.firstDot());
        assertTrue(state.secondDot().visible(), "a dot in the corner is seen: its record says so");
        assertFalse(state.dot(2).visible());
        assertTrue(state.dot(3).visible(), "size 15 of a dot with a position is its size");
        assertEquals(1023f / 1024f, state.dots().get(3).x(), EPSILON);
        assertEquals(4, state.dots().size());
        assertThrows(IndexOutOfBoundsException.class, () -> state.dot(4));
        assertEquals(-1f, state.accelerationY(), EPSILON);
        assertEquals(7, state.sequence());
        assertEquals(123_456_789L, state.nanoTime());
    }

    @Test
    void withoutSizesTheCameraSaysSoAndTheDotIsStillSeen() {
        RemoteState state = new RecordFixture().withoutFlags(NativeRemotes.FLAG_DOT_SIZES).dot(0, 10, 20, -1)
                .decoded();

        assertTrue(state.firstDot().visible());
        assertEquals(Dot.NO_SIZE, state.firstDot().size());
    }

    @Test
    void aNunchukWithItsStickButtonsAndAcceleration() {
        RemoteState state = new RecordFixture().withFlags(NativeRemotes.FLAG_HAS_EXTENSION_DATA)
                .extension(NativeRemotes.EXTENSION_NUNCHUK, 0x02).sticks(0.5f, -1f, Float.NaN, Float.NaN)
                .nunchukAcceleration(0f, 1f, 0f).decoded();

        assertEquals(ExtensionKind.NUNCHUK, state.extension());
        Nunchuk nunchuk = state.nunchuk().get();
        assertEquals(0.5f, nunchuk.stick().x(), EPSILON);
        assertEquals(-1f, nunchuk.stick().y(), EPSILON);
        assertTrue(nunchuk.z());
        assertFalse(nunchuk.c());
        assertEquals(1f, nunchuk.accelerationY(), EPSILON);
        assertEquals(Optional.empty(), state.classicController());
        assertEquals(Optional.empty(), state.motionPlus());
    }

    @Test
    void anExtensionStillBeingIdentifiedOrWithoutDataHasNoReading() {
        RemoteState pending = new RecordFixture().extension(NativeRemotes.EXTENSION_PENDING, 0).decoded();
        RemoteState noData = new RecordFixture().extension(NativeRemotes.EXTENSION_NUNCHUK, 0x03).decoded();
        RemoteState unknownCode = new RecordFixture().extension(99, 0).decoded();

        assertEquals(ExtensionKind.PENDING, pending.extension());
        assertEquals(ExtensionKind.NUNCHUK, noData.extension());
        assertEquals(Optional.empty(), noData.nunchuk(), "a Nunchuk before its data");
        assertEquals(ExtensionKind.UNKNOWN, unknownCode.extension());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({"2, false", "3, true"})
    void aClassicControllerWithBothSticksTriggersAndButtons(int kind, boolean pro) {
        // Byte 4 high: RIGHT 0x8000, HOME 0x0800; byte 5: B 0x0040, ZR 0x0004.
        RemoteState state = new RecordFixture().withFlags(NativeRemotes.FLAG_HAS_EXTENSION_DATA)
                .extension(kind, 0x8000 | 0x0800 | 0x0040 | 0x0004).sticks(-1f, 0f, 0.25f, 1f)
                .triggers(0.5f, 1f).decoded();

        ClassicController classic = state.classicController().get();
        assertEquals(pro, classic.pro());
        assertEquals(EnumSet.of(ClassicButton.RIGHT, ClassicButton.HOME, ClassicButton.B, ClassicButton.ZR),
                classic.pressedButtons());
        assertEquals(-1f, classic.leftStick().x(), EPSILON);
        assertEquals(0.25f, classic.rightStick().x(), EPSILON);
        assertEquals(0.5f, classic.leftTrigger(), EPSILON);
        assertEquals(1f, classic.rightTrigger(), EPSILON);
        assertEquals(Optional.empty(), state.nunchuk());
    }

    @Test
    void aMotionPlusPassingANunchukThroughGivesBoth() {
        RemoteState state = new RecordFixture()
                .withFlags(NativeRemotes.FLAG_HAS_EXTENSION_DATA | NativeRemotes.FLAG_MOTION_PLUS_ACTIVE
                        | NativeRemotes.FLAG_GYRO_SLOW_ROLL)
                .extension(NativeRemotes.EXTENSION_MOTION_PLUS_NUNCHUK, 0x01).sticks(0f, 0.5f, Float.NaN, Float.NaN)
                .angularRate(90f, -10f, 0f).decoded();

        MotionPlus motion = state.motionPlus().get();
        assertEquals(90f, motion.yawRate(), EPSILON);
        assertEquals(-10f, motion.rollRate(), EPSILON);
        assertTrue(motion.rollSlow());
        assertFalse(motion.yawSlow() || motion.pitchSlow());
        assertTrue(state.nunchuk().get().c());
        assertEquals(0.5f, state.nunchuk().get().stick().y(), EPSILON);
    }

    @Test
    void batteryLedsAndTheRemotePlus() {
        RemoteState low = new RecordFixture().withFlags(NativeRemotes.FLAG_BATTERY_LOW).battery(0x33).leds(0x9)
                .product(0x0330).decoded();

        assertEquals(0.2f, low.batteryLevel(), EPSILON);
        assertTrue(low.batteryLow());
        assertEquals(0x9, low.leds());
        assertTrue(low.fromRemotePlus());
        assertFalse(new RecordFixture().decoded().fromRemotePlus());
    }
}
