package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;

/**
 * What a remote's lagging listeners are handed: every button change with the reading before
 * it, motion merged into the newest reading, a gone remote never merged away.
 */
class StateQueueTest {
    private static RemoteState state(int sequence, int reportButtons) {
        return new RecordFixture().sequence(sequence, sequence).buttons(reportButtons).decoded();
    }

    private static List<String> drained(StateQueue queue) throws InterruptedException {
        List<String> changes = new ArrayList<>();
        for (StateQueue.Change change = queue.poll(0, TimeUnit.NANOSECONDS); change != null;
                change = queue.poll(0, TimeUnit.NANOSECONDS)) {
            changes.add(change.before.sequence() + ">" + change.after.sequence());
        }
        return changes;
    }

    @Test
    void motionMergesIntoTheNewestAndEachButtonChangeStays() throws InterruptedException {
        StateQueue queue = new StateQueue(state(0, 0));
        queue.offer(state(1, 0));
        queue.offer(state(2, 0));
        queue.offer(state(3, 0x0008));
        queue.offer(state(4, 0x0008));
        queue.offer(state(5, 0));

        assertEquals(Arrays.asList("0>2", "2>4", "4>5"), drained(queue));
    }

    @Test
    void theLastStateOfAGoneRemoteIsNotMergedAway() throws InterruptedException {
        StateQueue queue = new StateQueue(state(0, 0));
        RemoteState last = state(1, 0);
        queue.offer(last);
        queue.offer(last.disconnected(9));

        queue.poll(0, TimeUnit.NANOSECONDS);
        assertEquals(false, queue.poll(0, TimeUnit.NANOSECONDS).after.connected());
    }

    @Test
    void aReadingNobodyHeardBecomesTheOneTheNextIsComparedWith() throws InterruptedException {
        StateQueue queue = new StateQueue(state(0, 0));
        RemoteState pressed = state(1, 0x0008);
        queue.skip(pressed);
        queue.offer(state(2, 0x0008));

        assertSame(pressed, queue.poll(0, TimeUnit.NANOSECONDS).before, "A was pressed before a listener came");
    }

    @Test
    void whenFullTheOldestGoesAndClosingEndsEveryWait() throws InterruptedException {
        StateQueue queue = new StateQueue(state(0, 0));
        for (int n = 1; n <= StateQueue.CAPACITY + 1; n++) {
            queue.offer(state(n, n % 2 == 0 ? 0 : 0x0008));
        }

        assertEquals("1>2", drained(queue).get(0));
        queue.offer(state(99, 0));
        queue.close();
        assertNull(queue.poll(-1, TimeUnit.NANOSECONDS));
    }
}
