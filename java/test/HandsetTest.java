import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.Handset;
import gesture.Handset2;
import gesture.VirtualDevices;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * gesture.Handset and gesture.Handset2 over simulated remotes. Every test starts with both
 * libraries closed and an empty simulated bus, and ends proving that every handle was released
 * and the platform was used correctly.
 */
class HandsetTest {
    private static final HandsetCalls FIRST = HandsetCalls.FIRST;
    private static final HandsetCalls SECOND = HandsetCalls.SECOND;
    private static final float EPSILON = 1e-6f;

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.releasingTheLibraries();

    /** Opens the remote of a handset class and reads past the answers to its set-up. */
    private static void start(HandsetCalls handset) {
        assertTrue(handset.init(), handset + ".init()");
        handset.settle();
    }

    private static String hex(byte[] report, int length) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < length; i++) {
            text.append(i == 0 ? "" : " ").append(String.format("%02X", report[i] & 0xFF));
        }
        return text.toString();
    }

    /** The sent reports since the last clear, each cut to its first {@code length} bytes. */
    private static List<String> sent(int length) {
        List<String> reports = new ArrayList<>();
        for (int i = 0; i < VirtualDevices.sentReportCount(); i++) {
            reports.add(hex(VirtualDevices.sentReport(i), length));
        }
        return reports;
    }

    @Test
    void withoutRemoteInitFailsAndSendsNothing() {
        VirtualDevices.addHidDevice(0x046D, 0xC52B);

        assertFalse(Handset.init());
        assertFalse(Handset.connect());
        assertEquals(0, VirtualDevices.sentReportCount());
        assertFalse(Handset.disconnect(), "closed: nothing to close");
    }

    @Test
    void secondClassNeedsASecondRemote() {
        VirtualDevices.addRemote(false);

        assertFalse(Handset2.init());
        assertFalse(Handset2.disconnect(), "closed");
        assertTrue(Handset.init());
    }

    @Test
    void initStartsReportingWithTheCamera() {
        VirtualDevices.addRemote(false);

        assertTrue(Handset.init());

        assertEquals(0x33, VirtualDevices.dataReportId(0));
        assertTrue(VirtualDevices.streaming(0));
        assertTrue(VirtualDevices.cameraReady(0));
        FIRST.settle();
        assertEquals(1.0f, Handset.z(), EPSILON);
    }

    @Test
    void extensionSelectsTheReportWithExtensionBytes() {
        VirtualDevices.addRemote(true);

        start(FIRST);

        assertEquals(0x37, VirtualDevices.dataReportId(0));
        VirtualDevices.setDot(0, 0, 512, 384, 3);
        assertEquals(0.5f, Handset.ir1x(), EPSILON);
    }

    @Test
    void extensionPluggedWhileReportingSwitchesTheReport() {
        VirtualDevices.addRemote(false);
        start(FIRST);

        VirtualDevices.plugExtension(0);
        Handset.x();
        assertEquals(0x37, VirtualDevices.dataReportId(0));
        FIRST.settle();

        VirtualDevices.unplugExtension(0);
        Handset.x();
        assertEquals(0x33, VirtualDevices.dataReportId(0));
    }

    static Stream<Arguments> buttons() {
        // Bit of the remote, position in HandsetCalls.buttons().
        return Stream.of(
                Arguments.of("A", VirtualDevices.BUTTON_A, 0),
                Arguments.of("B", VirtualDevices.BUTTON_B, 1),
                Arguments.of("1", VirtualDevices.BUTTON_ONE, 2),
                Arguments.of("2", VirtualDevices.BUTTON_TWO, 3),
                Arguments.of("plus", VirtualDevices.BUTTON_PLUS, 4),
                Arguments.of("minus", VirtualDevices.BUTTON_MINUS, 5),
                Arguments.of("home", VirtualDevices.BUTTON_HOME, 6),
                Arguments.of("up", VirtualDevices.BUTTON_UP, 7),
                Arguments.of("down", VirtualDevices.BUTTON_DOWN, 8),
                Arguments.of("left", VirtualDevices.BUTTON_LEFT, 9),
                Arguments.of("right", VirtualDevices.BUTTON_RIGHT, 10));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("buttons")
    void eachButtonReachesItsOwnGetter(String name, int bit, int position) {
        VirtualDevices.addRemote(false);
        start(FIRST);

        VirtualDevices.setButtons(0, bit);
        Handset.x();

        boolean[] expected = new boolean[11];
        expected[position] = true;
        assertArrayEquals(expected, FIRST.buttons(), name);
    }

    @Test
    void buttonsChangeOnlyWhenAReportIsRead() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        Handset.x();

        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A | VirtualDevices.BUTTON_HOME);
        assertFalse(Handset.a(), "no getter but x, y, z and ir1x reads input");
        Handset.ir1x();
        assertTrue(Handset.a());
        assertTrue(Handset.home());
    }

    static Stream<Arguments> accelerations() {
        // Calibration 0 g = 0x80, +1 g = 0x9A on every axis (the remote's default).
        return Stream.of(
                Arguments.of(0x80, 0.0f),
                Arguments.of(0x9A, 1.0f),
                Arguments.of(0x66, -1.0f),
                Arguments.of(0xB4, 2.0f),
                Arguments.of(0x8D, 0.5f));
    }

    @ParameterizedTest(name = "raw 0x{0} -> {1} g")
    @MethodSource("accelerations")
    void accelerationIsInG(int raw, float g) {
        VirtualDevices.addRemote(false);
        start(FIRST);

        VirtualDevices.setAcceleration(0, raw, raw, raw);

        assertEquals(g, Handset.x(), EPSILON);
        assertEquals(g, Handset.y(), EPSILON);
        assertEquals(g, Handset.z(), EPSILON);
    }

    @Test
    void accelerationUsesTheRemotesOwnCalibration() {
        VirtualDevices.addRemote(false);
        VirtualDevices.setCalibration(0, 0x70, 0x60, 0x50, 0x90, 0x80, 0x70);
        start(FIRST);

        VirtualDevices.setAcceleration(0, 0x80, 0x60, 0x30);

        assertEquals(0.5f, Handset.x(), EPSILON);
        assertEquals(0.0f, Handset.y(), EPSILON);
        assertEquals(-1.0f, Handset.z(), EPSILON);
    }

    @Test
    void dotsAreScaledToTheCameraAndAbsentDotsReadZero() {
        VirtualDevices.addRemote(false);
        start(FIRST);

        VirtualDevices.setDot(0, 0, 308, 530, 10);
        VirtualDevices.hideDot(0, 1);

        assertEquals(308 / 1024.0f, Handset.ir1x(), EPSILON);
        assertEquals(530 / 768.0f, Handset.ir1y(), EPSILON);
        assertEquals(10, Handset.ir1s());
        assertEquals(0.0f, Handset.ir2x());
        assertEquals(0.0f, Handset.ir2y());
        assertEquals(15, Handset.ir2s(), "an absent dot keeps the size bits 0xF");
    }

    @Test
    void twoClassesDriveTwoRemotesIndependently() {
        VirtualDevices.addRemote(false);
        VirtualDevices.addHidDevice(0x046D, 0xC52B);
        VirtualDevices.addRemote(false);
        start(FIRST);
        start(SECOND);
        // The second library's search asked the first remote for its status: the first library
        // runs its status reaction once, as after an extension change.
        FIRST.settle();

        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A);
        VirtualDevices.setButtons(1, VirtualDevices.BUTTON_B);
        VirtualDevices.setAcceleration(0, 0x9A, 0x80, 0x80);
        VirtualDevices.setAcceleration(1, 0x66, 0x80, 0x80);
        VirtualDevices.setDot(1, 1, 256, 192, 7);

        assertEquals(1.0f, Handset.x(), EPSILON);
        assertEquals(-1.0f, Handset2.x(), EPSILON);
        assertTrue(Handset.a() && !Handset.b());
        assertTrue(Handset2.b() && !Handset2.a());
        Handset2.ir1x();
        assertEquals(0.25f, Handset2.ir2x(), EPSILON);
        assertEquals(0.25f, Handset2.ir2y(), EPSILON);
        assertEquals(7, Handset2.ir2s(), "the second library reports dot sizes as the first does");

        VirtualDevices.setButtons(1, VirtualDevices.BUTTON_HOME);
        Handset.x();
        assertFalse(Handset2.home(), "reading the first remote leaves the second library alone");
    }

    static Stream<Arguments> failedSteps() {
        // Platform call that fails, which call of it, library left open afterwards.
        return Stream.of(
                Arguments.of("no device can be opened", "CreateFileA", 1, false),
                Arguments.of("status request of the search", "WriteFile", 1, false),
                Arguments.of("mode-0 report", "WriteFile", 2, true),
                Arguments.of("LED report", "WriteFile", 3, true),
                Arguments.of("calibration read request", "WriteFile", 4, true));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failedSteps")
    void failedInitLeavesTheLibraryClosedOrOpen(String step, String call, int nth, boolean leftOpen) {
        VirtualDevices.addRemote(false);
        VirtualDevices.failHidCall(call, nth);

        assertFalse(Handset.init());

        assertFalse(VirtualDevices.streaming(0));
        assertEquals(leftOpen, Handset.disconnect(), "disconnect closes a link left open");
    }

    @Test
    void failedCalibrationLeavesAccelerationUncalibrated() {
        VirtualDevices.addRemote(false);
        VirtualDevices.setAcceleration(0, 0x00, 0x9A, 0x00);
        VirtualDevices.failHidCall("WriteFile", 4);

        assertFalse(Handset.init());

        assertTrue(Float.isNaN(Handset.x()), "raw 0 over calibration 0");
        assertTrue(Float.isNaN(Handset.y()), "no acceleration report ever arrived");
        assertTrue(Handset.disconnect());
    }

    @Test
    void cameraSetUpFailureStillReportsWithoutDots() {
        VirtualDevices.addRemote(false);
        // Writes: status request, mode 0, LED, calibration read, extension probe write and
        // read, mode 0x33, camera on.
        VirtualDevices.failHidCall("WriteFile", 8);
        VirtualDevices.setDot(0, 0, 100, 100, 4);

        assertTrue(Handset.init());
        FIRST.settle();

        assertEquals(0x33, VirtualDevices.dataReportId(0));
        assertEquals(0.0f, Handset.ir1x());
        assertEquals(0.0f, Handset.ir1y());
    }

    @Test
    void rumbleSendsOneReportPerChange() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        VirtualDevices.clearSentReports();

        assertTrue(Handset.vibrate(true));
        assertTrue(Handset.vibrate(true));
        assertEquals(List.of("11 01"), sent(2));
        assertTrue(VirtualDevices.rumbling(0));

        assertTrue(Handset.vibrate(false));
        assertEquals(List.of("11 01", "11 00"), sent(2));
        assertFalse(VirtualDevices.rumbling(0));
    }

    @Test
    void rumbleSwitchedOnBeforeInitIsClearedByInit() {
        VirtualDevices.addRemote(false);
        assertFalse(Handset.vibrate(true));

        assertTrue(Handset.init());

        assertFalse(VirtualDevices.rumbling(0));
    }

    @Test
    void rumbleStaysOnThroughDisconnect() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        assertTrue(Handset.vibrate(true));

        assertTrue(Handset.disconnect());

        assertTrue(VirtualDevices.rumbling(0));
    }

    @Test
    void disconnectStopsReportingAndKeepsTheLastValues() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_PLUS);
        VirtualDevices.setAcceleration(0, 0x9A, 0x66, 0x80);
        VirtualDevices.setDot(0, 0, 512, 384, 5);
        assertEquals(0.5f, Handset.ir1x(), EPSILON);
        VirtualDevices.clearSentReports();

        assertTrue(Handset.disconnect());

        assertEquals(List.of("13 00", "1A 00", "12 00 30"), trimmedSent());
        assertFalse(VirtualDevices.streaming(0));
        assertEquals(0, VirtualDevices.openHidResources());
        assertTrue(Handset.plus());
        assertEquals(1.0f, Handset.x(), EPSILON);
        assertEquals(-1.0f, Handset.y(), EPSILON);
        assertEquals(0.0f, Handset.ir1x(), "the camera is off");
        assertFalse(Handset.disconnect(), "closed already");
    }

    /** The sent reports with their trailing zero bytes cut off (report ID always kept). */
    private static List<String> trimmedSent() {
        List<String> reports = new ArrayList<>();
        for (int i = 0; i < VirtualDevices.sentReportCount(); i++) {
            byte[] report = VirtualDevices.sentReport(i);
            int length = report.length;
            while (length > 2 && report[length - 1] == 0) {
                length--;
            }
            reports.add(hex(report, length));
        }
        return reports;
    }

    @Test
    void secondInitWhileReportingStartsAfresh() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        int opened = VirtualDevices.hidCalls("CreateFileA");
        VirtualDevices.clearSentReports();

        assertTrue(Handset.init());

        assertTrue(VirtualDevices.hidCalls("CreateFileA") > opened, "the device is searched for again");
        assertEquals("15 00", trimmedSent().get(0), "the search asks the remote for its status");
        assertEquals("12 00 30", trimmedSent().get(1), "the set-up starts over with mode 0");
        assertTrue(VirtualDevices.streaming(0));
    }

    @Test
    void unpluggedRemoteFreezesTheValuesAndCannotBeFoundAgain() {
        VirtualDevices.addRemote(false);
        start(FIRST);
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_TWO);
        VirtualDevices.setAcceleration(0, 0x9A, 0x9A, 0x9A);
        Handset.x();

        VirtualDevices.unplugRemote(0);
        VirtualDevices.setButtons(0, 0);

        assertEquals(1.0f, Handset.x(), EPSILON);
        assertTrue(Handset.two());
        assertFalse(Handset.vibrate(true), "writes fail once the remote is gone");
        assertFalse(Handset.init(), "it is no longer listed");
    }
}
