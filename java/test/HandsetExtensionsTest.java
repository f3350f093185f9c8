import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.Handset;
import gesture.VirtualDevices;

import herd.input.testing.VirtualRemote;
import herd.input.testing.VirtualWorld;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The extension controls of gesture.VirtualDevices and VirtualRemote, proven through
 * gesture.Handset (it probes the extension port the old way and reports with extension bytes,
 * 0x37, only while it finds an extension there) and read back in the remote's data reports.
 */
class HandsetExtensionsTest {
    private static final HandsetCalls FIRST = HandsetCalls.FIRST;

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.releasingTheLibraries();

    private static void start() {
        assertTrue(FIRST.init(), "Handset.init()");
        FIRST.settle();
    }

    @ParameterizedTest(name = "kind {0}")
    @ValueSource(ints = {VirtualDevices.EXTENSION_NUNCHUK, VirtualDevices.EXTENSION_CLASSIC,
            VirtualDevices.EXTENSION_CLASSIC_PRO})
    void everyKindIsFoundByTheLibrarysProbe(int kind) {
        VirtualDevices.addRemote(false);
        start();
        assertEquals(0x33, VirtualDevices.dataReportId(0));

        VirtualDevices.plugExtensionKind(0, kind);
        Handset.x();
        assertEquals(0x37, VirtualDevices.dataReportId(0));
        FIRST.settle();

        VirtualDevices.unplugExtension(0);
        Handset.x();
        assertEquals(0x33, VirtualDevices.dataReportId(0));
    }

    @Test
    void inactiveMotionPlusIsNotSeenButAClassicBehindItIs() {
        VirtualDevices.addRemote(false);
        start();
        VirtualDevices.plugMotionPlus(0);
        FIRST.settle();
        assertEquals(0x33, VirtualDevices.dataReportId(0));
        assertFalse(VirtualDevices.motionPlusActive(0));

        VirtualDevices.plugExtensionKind(0, VirtualDevices.EXTENSION_CLASSIC);
        Handset.x();
        assertEquals(0x37, VirtualDevices.dataReportId(0));
        assertFalse(VirtualDevices.motionPlusActive(0), "the library never activates a MotionPlus");
    }

    @Test
    void inputsAndBatteryOfAnyRemoteAreAcceptedAndClamped() {
        VirtualDevices.addRemote(true);
        VirtualDevices.setNunchuk(0, 300, -5, 2000, 0, 512, VirtualDevices.NUNCHUK_C | VirtualDevices.NUNCHUK_Z);
        VirtualDevices.setClassic(0, 99, 0, 40, 0, 31, 31, VirtualDevices.CLASSIC_A | VirtualDevices.CLASSIC_UP);
        VirtualDevices.setMotionPlus(0, 0, 8192, 20000, true, false, true);
        VirtualDevices.setBattery(0, 300, true);
        start();
        assertEquals(0x37, VirtualDevices.dataReportId(0));
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A);
        Handset.x();
        assertTrue(Handset.a(), "the remote reports on with its extension plugged");
    }

    @Test
    void virtualRemotesControlsReachTheSameRemote() {
        VirtualRemote remote = VirtualWorld.plugRemote();
        start();
        remote.plugClassicControllerPro();
        Handset.x();
        assertEquals(0x37, VirtualDevices.dataReportId(0));
        remote.moveClassicSticks(-1, 1, 0.5f, 0);
        remote.pressClassicTriggers(1, 0);
        remote.holdClassicButtons(VirtualDevices.CLASSIC_HOME);
        FIRST.settle();

        remote.plugMotionPlus();
        remote.rotate(100, -500, 2500);
        remote.setBattery(20, true);
        assertFalse(remote.motionPlusActive());
        remote.unplugExtension();
        Handset.x();
        assertEquals(0x33, VirtualDevices.dataReportId(0));
        remote.unplugMotionPlus();
    }

    /** The six extension bytes of report 0x35, after the buttons and acceleration. */
    private static String extensionBytes() {
        byte[] report = VirtualDevices.dataReport(0, 0x35);
        assertEquals(22, report.length);
        StringBuilder text = new StringBuilder();
        for (int i = 6; i < 12; i++) {
            text.append(i == 6 ? "" : " ").append(String.format("%02X", report[i] & 0xFF));
        }
        return text.toString();
    }

    @Test
    void nunchukInputsArriveAsItsBytes() {
        VirtualRemote remote = VirtualWorld.plugRemoteWithNunchuk();
        assertEquals("80 80 80 80 80 03", extensionBytes());
        remote.moveNunchukStick(1, -1);
        remote.accelerateNunchuk(0, 0, 1);
        remote.holdNunchukButtons(true, false);
        assertEquals("E0 20 80 80 B4 01", extensionBytes());
    }

    @Test
    void classicInputsArriveAsItsBytes() {
        VirtualRemote remote = VirtualWorld.plugRemote();
        remote.plugClassicController();
        remote.moveClassicSticks(-1, 1, 1, 0);
        remote.pressClassicTriggers(1, 0);
        remote.holdClassicButtons(VirtualDevices.CLASSIC_HOME);
        assertEquals("C1 FF F0 E0 F7 FF", extensionBytes());
    }

    @Test
    void unknownKindOrRemoteIsRefused() {
        VirtualDevices.addRemote(false);
        assertThrows(IllegalArgumentException.class, () -> VirtualDevices.plugExtensionKind(0, 3));
        assertThrows(IllegalArgumentException.class, () -> VirtualDevices.plugMotionPlus(1));
        assertThrows(IllegalArgumentException.class, () -> VirtualDevices.setBattery(-1, 0, false));
    }
}
