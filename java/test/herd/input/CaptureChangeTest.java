package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;

import org.junit.jupiter.api.Test;

/**
 * A session whose source reports that other code took the capture and gave it back: the
 * session's state, its listeners in order with the packets, the queue untouched by the marks.
 */
class CaptureChangeTest {
    private static final long PATIENCE_MS = 20_000;

    /** A source that hands out a fixed script: one mouse, then the steps, one per collection. */
    private static final class ScriptedSource implements MouseSource {
        private final BlockingQueue<Consumer<MouseSink>> steps = new LinkedBlockingQueue<>();

        @Override
        public boolean start(MouseSink sink) {
            FoundMouse found = new FoundMouse();
            found.name = "mouse";
            found.path = "";
            found.serial = "";
            sink.added(0, found);
            return true;
        }

        @Override
        public void collect(MouseSink sink, long timeoutNanos) {
            try {
                Consumer<MouseSink> step = steps.poll(10, TimeUnit.MILLISECONDS);
                if (step != null) {
                    step.accept(sink);
                }
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }

        @Override
        public void wake() {
        }

        @Override
        public void stop() {
        }

        @Override
        public boolean seesNewMice() {
            return true;
        }
    }

    private static void motion(MouseSink sink, int dx) {
        sink.packet(0, System.nanoTime(), dx, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    @Test
    void theListenersHearOfEachChangeInOrderAndTheStateFollows() throws Exception {
        ScriptedSource source = new ScriptedSource();
        BlockingQueue<String> heard = new LinkedBlockingQueue<>();
        try (MouseSession session = MouseSession.open(new MouseSession.Options(), () -> source).get()) {
            session.addListener(new MouseListener() {
                @Override
                public void mouseEvent(MouseEvent event) {
                }

                @Override
                public void mousePacket(MousePacket packet) {
                    heard.add("dx " + packet.dx());
                }

                @Override
                public void captureChanged(boolean capturing) {
                    heard.add(capturing ? "regained" : "lost");
                }
            });
            assertTrue(session.capturing());
            source.steps.add(sink -> motion(sink, 1));
            source.steps.add(sink -> sink.captureChanged(false, System.nanoTime()));
            source.steps.add(sink -> sink.captureChanged(false, System.nanoTime()));  // no change: not told
            List<String> first = Arrays.asList(take(heard), take(heard));
            assertEquals(Arrays.asList("dx 1", "lost"), first);
            assertFalse(session.capturing());
            source.steps.add(sink -> sink.captureChanged(true, System.nanoTime()));
            source.steps.add(sink -> motion(sink, 2));
            assertEquals(Arrays.asList("regained", "dx 2"), Arrays.asList(take(heard), take(heard)));
            assertTrue(session.capturing());

            // The queue holds the packets only.
            assertEquals(1, session.pollPacket().get().dx());
            assertEquals(2, session.pollPacket().get().dx());
            assertFalse(session.pollPacket().isPresent());
        }
    }

    private static String take(BlockingQueue<String> heard) throws InterruptedException {
        String next = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        if (next == null) {
            throw new AssertionError("the listener heard nothing more");
        }
        return next;
    }
}
