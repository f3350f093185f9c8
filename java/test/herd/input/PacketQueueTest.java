package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;

/**
 * The queue's choice when it is full: motion merged into the next packet of its mouse first,
 * a drop only when nothing merges, motion before buttons, each drop counted for its mouse.
 */
class PacketQueueTest {
    private static final Mouse FIRST = new Mouse(0, "first");
    private static final Mouse SECOND = new Mouse(1, "second");
    private static final int LEFT = 1;

    private final DropCounts drops = new DropCounts();
    private final PacketQueue queue = new PacketQueue(3, drops);

    private static MousePacket motion(Mouse mouse, int dx) {
        return MousePacket.relative(mouse, 0, dx, 0, 0, 0, 0, 0);
    }

    private static MousePacket button(Mouse mouse, boolean down) {
        return MousePacket.relative(mouse, 0, 0, 0, 0, 0, down ? LEFT : 0, LEFT);
    }

    private List<String> drained() throws InterruptedException {
        List<String> texts = new ArrayList<>();
        for (MousePacket packet = queue.poll(0, TimeUnit.NANOSECONDS); packet != null;
                packet = queue.poll(0, TimeUnit.NANOSECONDS)) {
            texts.add(packet.toString());
        }
        return texts;
    }

    @Test
    void newMotionIsAddedToTheNewestMotionOfItsMouse() throws Exception {
        queue.offer(button(FIRST, true));
        queue.offer(motion(FIRST, 1));
        queue.offer(motion(SECOND, 5));

        queue.offer(motion(FIRST, 2));
        queue.offer(motion(SECOND, 7));

        assertEquals(List.of("mouse 0 buttons=1 changed=1", "mouse 0 dx=+3 dy=0 buttons=0", "mouse 1 dx=+12 dy=0 buttons=0"),
                drained());
        assertEquals(0, drops.of(FIRST) + drops.of(SECOND));
    }

    @Test
    void aButtonMakesRoomByMergingTheOldestMotionIntoTheNextPacketOfItsMouse() throws Exception {
        queue.offer(motion(FIRST, 1));
        queue.offer(button(FIRST, true));
        queue.offer(motion(SECOND, 5));

        queue.offer(button(FIRST, false));

        assertEquals(List.of("mouse 0 dx=+1 dy=0 buttons=1 changed=1", "mouse 1 dx=+5 dy=0 buttons=0",
                "mouse 0 buttons=0 changed=1"), drained());
        assertEquals(0, drops.of(FIRST));
    }

    @Test
    void withNothingToMergeTheOldestMotionGoesAndIsCounted() throws Exception {
        queue.offer(motion(SECOND, 5));
        queue.offer(button(FIRST, true));
        queue.offer(button(FIRST, false));

        queue.offer(button(SECOND, true));

        assertEquals(List.of("mouse 0 buttons=1 changed=1", "mouse 0 buttons=0 changed=1", "mouse 1 buttons=1 changed=1"),
                drained());
        assertEquals(1, drops.of(SECOND));
        assertEquals(0, drops.of(FIRST));
    }

    @Test
    void motionMeetingAQueueOfButtonsIsWhatGoes() throws Exception {
        queue.offer(button(FIRST, true));
        queue.offer(button(FIRST, false));
        queue.offer(MousePacket.unplugged(SECOND, 0));

        queue.offer(motion(FIRST, 4));

        assertEquals(List.of("mouse 0 buttons=1 changed=1", "mouse 0 buttons=0 changed=1", "mouse 1 unplugged"), drained());
        assertEquals(1, drops.of(FIRST));
    }

    @Test
    void aButtonMeetingOnlyButtonsAndRemovalsDropsTheOldestButtonNotARemoval() throws Exception {
        queue.offer(MousePacket.unplugged(SECOND, 0));
        queue.offer(button(FIRST, true));
        queue.offer(button(FIRST, false));

        queue.offer(button(FIRST, true));

        assertEquals(List.of("mouse 1 unplugged", "mouse 0 buttons=0 changed=1", "mouse 0 buttons=1 changed=1"), drained());
        assertEquals(1, drops.of(FIRST));
    }

    @Test
    void aClosedQueueKeepsNothingAndEndsWaits() throws Exception {
        queue.offer(motion(FIRST, 1));
        queue.close();
        queue.offer(motion(FIRST, 1));

        assertNull(queue.poll(-1, TimeUnit.NANOSECONDS));
    }
}
