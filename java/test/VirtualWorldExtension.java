import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import gesture.Handset;
import gesture.Handset2;
import gesture.VirtualDevices;

import org.junit.jupiter.api.extension.AfterEachCallback;
import org.junit.jupiter.api.extension.BeforeEachCallback;
import org.junit.jupiter.api.extension.ExtensionContext;

/**
 * The simulated world around every test of a class over the virtual-devices flavour.
 *
 * <p>Each test starts with both handset libraries disconnected, Herdpoint quit and every
 * simulated device and counter reset. Each test ends, after the class's own {@code @AfterEach}
 * methods, proving that nothing is left open in any of the simulated platforms (HID handles,
 * Raw Input windows, locks and registrations, evdev readers) and that none was misused.
 *
 * <pre>
 * &#64;RegisterExtension
 * final VirtualWorldExtension world = VirtualWorldExtension.releasingTheLibraries();
 * </pre>
 *
 * <p>{@link #releasingTheLibraries()} disconnects the handsets and quits Herdpoint before the
 * final check, for classes that prove what those calls release. {@link #asTheTestLeftIt()}
 * checks the world as the class's {@code @AfterEach} left it, for classes that prove their
 * objects' own {@code close} releases everything (a disconnect or Quit first would hide a leak).
 */
final class VirtualWorldExtension implements BeforeEachCallback, AfterEachCallback {
    private final boolean releasesTheLibraries;

    private VirtualWorldExtension(boolean releasesTheLibraries) {
        this.releasesTheLibraries = releasesTheLibraries;
    }

    /** Ends each test with Handset.disconnect, Handset2.disconnect and Herdpoint.Quit. */
    static VirtualWorldExtension releasingTheLibraries() {
        return new VirtualWorldExtension(true);
    }

    /** Ends each test with the world as the test and the class's @AfterEach left it. */
    static VirtualWorldExtension asTheTestLeftIt() {
        return new VirtualWorldExtension(false);
    }

    @Override
    public void beforeEach(ExtensionContext context) {
        releaseTheLibraries();
        VirtualDevices.reset();
    }

    @Override
    public void afterEach(ExtensionContext context) {
        if (releasesTheLibraries) releaseTheLibraries();
        assertArrayEquals(new String[0], VirtualDevices.hidMisuse(), "misuse of the HID platform");
        assertEquals(0, VirtualDevices.openHidResources(), "HID handles, lists or buffers left open");
        assertEquals("", VirtualDevices.rawInputLeftovers(), "what the Raw Input world still holds");
        assertArrayEquals(new String[0], VirtualDevices.rawInputProblems(), "misuse of the Raw Input platform");
        assertEquals("", VirtualDevices.evdevLeftovers(), "evdev readers left open");
    }

    private static void releaseTheLibraries() {
        Handset.disconnect();
        Handset2.disconnect();
        Herdpoint.Quit();
    }
}
