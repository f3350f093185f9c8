package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The Herdpoint fallback beside other code that calls Herdpoint.Quit (the class is one per
 * process): the end of its input is reported, and the source leaves Herdpoint to that code.
 */
class HerdpointQuitTest {
    /** Records what the source reports. */
    private static final class Recording implements MouseSink {
        final List<String> reported = new ArrayList<>();

        @Override
        public void added(int id, FoundMouse found) {
            reported.add("added " + id);
        }

        @Override
        public void removed(int id, long nanoTime) {
            reported.add("removed " + id);
        }

        @Override
        public void captureChanged(boolean held, long nanoTime) {
            reported.add(held ? "regained" : "lost");
        }

        @Override
        public void packet(int id, long nanoTime, int dx, int dy, int wheel, int horizontalWheel, int buttons,
                int changed, int flags, int absoluteX, int absoluteY) {
            reported.add("packet " + id);
        }
    }

    private final Recording sink = new Recording();
    private final HerdpointSource source = new HerdpointSource();

    @BeforeEach
    void oneMouse() {
        HerdpointNatives.quit();
        VirtualDevices.reset();
        VirtualDevices.addMouse("mouse");
        assertTrue(source.start(sink));
    }

    @AfterEach
    void release() {
        HerdpointNatives.quit();
        VirtualDevices.reset();
    }

    @Test
    void whileHerdpointRunsNothingIsReported() {
        source.collect(sink, TimeUnit.MILLISECONDS.toNanos(300));
        assertEquals(List.of("added 0"), sink.reported);
    }

    @Test
    void aQuitOfOtherCodeIsReportedOnceAndLeftToThatCode() {
        HerdpointNatives.quit();  // the other code
        source.collect(sink, TimeUnit.MILLISECONDS.toNanos(300));
        source.collect(sink, TimeUnit.MILLISECONDS.toNanos(300));
        assertEquals(List.of("added 0", "lost"), sink.reported);

        // The other code starts Herdpoint again for itself; the source's end does not quit it.
        assertEquals(1, HerdpointNatives.init());
        source.stop();
        assertEquals(-1, HerdpointNatives.init(), "Herdpoint still runs for the other code");
    }
}
