package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Arrays;
import java.util.List;

import org.junit.jupiter.api.Test;

/** The record flags herdinput writes, as a packet shows them. */
class MousePacketFlagsTest {
    private static final Mouse MOUSE = new Mouse(0, "pen");

    private static MousePacket withFlags(int flags) {
        return MousePacket.of(MOUSE, 0, 0, 0, 0, 0, 0, 0, flags, 100, 200);
    }

    @Test
    void eachFlagShowsAsItsOwnProperty() {
        int absolute = NativeMice.FLAG_ABSOLUTE_X | NativeMice.FLAG_ABSOLUTE_Y;
        // flags, absolute X, absolute Y, after a loss, over the virtual desktop
        List<Object[]> cases = Arrays.asList(
                new Object[] {0, false, false, false, false},
                new Object[] {absolute, true, true, false, false},
                new Object[] {absolute | NativeMice.FLAG_VIRTUAL_DESKTOP, true, true, false, true},
                new Object[] {NativeMice.FLAG_ABSOLUTE_X | NativeMice.FLAG_AFTER_LOSS, true, false, true, false},
                new Object[] {absolute | NativeMice.FLAG_VIRTUAL_DESKTOP | NativeMice.FLAG_AFTER_LOSS, true, true, true,
                    true},
                // Bits herdinput does not write are not taken for a kind of packet.
                new Object[] {0xFFFF0000, false, false, false, false});
        for (Object[] c : cases) {
            MousePacket packet = withFlags((Integer) c[0]);
            String what = "flags " + Integer.toHexString((Integer) c[0]);
            assertEquals(c[1], packet.hasAbsoluteX(), what);
            assertEquals(c[2], packet.hasAbsoluteY(), what);
            assertEquals(c[3], packet.afterLoss(), what);
            assertEquals(c[4], packet.virtualDesktop(), what);
            assertEquals(false, packet.unplugged(), what);
        }
    }

    @Test
    void theDesktopShowsInTheText() {
        MousePacket desktop = withFlags(NativeMice.FLAG_ABSOLUTE_X | NativeMice.FLAG_ABSOLUTE_Y
                | NativeMice.FLAG_VIRTUAL_DESKTOP);
        assertEquals("mouse 0 at=100,200 desktop buttons=0", desktop.toString());
    }
}
