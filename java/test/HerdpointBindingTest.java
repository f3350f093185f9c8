import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import gesture.VirtualDevices;

import java.util.LinkedHashMap;
import java.util.Map;

import org.junit.jupiter.api.Test;

/**
 * Binding the platform functions by name, in a JVM of its own: a failed binding leaves Init at
 * 0 holding nothing and is tried again by the next Init; a successful one lasts for the process.
 */
class HerdpointBindingTest {
    @Test
    void failedBindingIsRetriedAndSuccessfulBindingLasts() {
        Map<String, Runnable> breakages = new LinkedHashMap<>();
        breakages.put("user32.dll missing", () -> VirtualDevices.setRawInputLibraryMissing("user32.dll"));
        breakages.put("advapi32.dll missing", () -> VirtualDevices.setRawInputLibraryMissing("advapi32.dll"));
        breakages.put("kernel32.dll missing", () -> VirtualDevices.setRawInputLibraryMissing("kernel32.dll"));
        breakages.put("GetRawInputData missing", () -> VirtualDevices.setRawInputFunctionMissing("GetRawInputData"));
        breakages.put("RegCloseKey missing", () -> VirtualDevices.setRawInputFunctionMissing("RegCloseKey"));
        breakages.put("DeleteCriticalSection missing",
                () -> VirtualDevices.setRawInputFunctionMissing("DeleteCriticalSection"));

        for (Map.Entry<String, Runnable> breakage : breakages.entrySet()) {
            VirtualDevices.reset();
            VirtualDevices.addMouse("zero");
            breakage.getValue().run();

            assertEquals(0, Herdpoint.Init(), breakage.getKey());
            assertNull(Herdpoint.DeviceName(0), breakage.getKey());
            assertEquals("", VirtualDevices.rawInputLeftovers(), breakage.getKey());
        }

        VirtualDevices.reset();
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init(), "bound at last");
        Herdpoint.Quit();

        VirtualDevices.reset();
        VirtualDevices.addMouse("zero");
        VirtualDevices.setRawInputLibraryMissing("user32.dll");
        assertEquals(1, Herdpoint.Init(), "the functions stay bound for the life of the process");
        Herdpoint.Quit();
        assertEquals("", VirtualDevices.rawInputLeftovers());
    }
}
