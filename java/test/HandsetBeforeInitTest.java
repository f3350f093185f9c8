import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import java.util.stream.Stream;

import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * What both handset classes give before any init, in a JVM of their own so that the libraries
 * are freshly loaded. Two remotes are present but never opened.
 */
class HandsetBeforeInitTest {
    static Stream<HandsetCalls> handsets() {
        return Stream.of(HandsetCalls.FIRST, HandsetCalls.SECOND);
    }

    @BeforeAll
    static void plugInTwoRemotes() {
        VirtualDevices.reset();
        VirtualDevices.addRemote(false);
        VirtualDevices.addRemote(false);
        VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A);
        VirtualDevices.setButtons(1, VirtualDevices.BUTTON_A);
    }

    @ParameterizedTest
    @MethodSource("handsets")
    void givesNeutralValuesAndRefusesOutput(HandsetCalls handset) {
        assertArrayEquals(new boolean[11], handset.buttons());
        assertTrue(Float.isNaN(handset.x()), "0 / 0 without calibration");
        assertTrue(Float.isNaN(handset.y()));
        assertTrue(Float.isNaN(handset.z()));
        assertEquals(0.0f, handset.ir1x());
        assertEquals(0.0f, handset.ir1y());
        assertEquals(0.0f, handset.ir2x());
        assertEquals(0.0f, handset.ir2y());
        assertEquals(0, handset.ir1s());
        assertEquals(0, handset.ir2s());
        assertFalse(handset.disconnect());

        assertFalse(handset.vibrate(true), "nothing can be written while closed");
        assertTrue(handset.vibrate(true), "the setting is in effect already");
        assertEquals(0, VirtualDevices.sentReportCount());
        assertEquals(0, VirtualDevices.hidCalls("CreateFileA"), "no getter may open a device");
    }
}
