import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.Button;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import herd.input.RemoteWatcher;
import herd.input.WiiRemote;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;

/**
 * WiiRemote where herdinput cannot be loaded (java.library.path names the virtual libraries
 * without it, as an older native tree would): the slots fall back to the fixed handset
 * classes, and the calls that need herdinput say so, every time, with the same error.
 */
class WiiRemoteWithoutHerdinputTest {
    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.asTheTestLeftIt();

    @Test
    void theSlotsFallBackToTheFixedClassesAndTheNewCallsSayWhyEachTime() throws Exception {
        VirtualDevices.addRemote(false);

        UnsatisfiedLinkError first = assertThrows(UnsatisfiedLinkError.class, WiiRemote::list);
        assertTrue(first.getMessage().contains("herdinput"), first.getMessage());
        UnsatisfiedLinkError again = assertThrows(UnsatisfiedLinkError.class, WiiRemote::list,
                "no NoClassDefFoundError the second time");
        assertEquals(first.getMessage(), again.getMessage());
        assertThrows(UnsatisfiedLinkError.class, () -> RemoteWatcher.start(remote -> { }));

        try (WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).get()) {
            VirtualDevices.setButtons(0, VirtualDevices.BUTTON_A);
            RemoteState state = RemoteWaits.awaitState(remote, s -> s.pressed(Button.A));
            assertEquals(0, state.sequence(), "the fixed classes count no reports");
            assertFalse(remote.found().isPresent());
            assertTrue(remote.connected());
        }
        assertThrows(UnsatisfiedLinkError.class, WiiRemote::list, "still the same answer");
    }
}
