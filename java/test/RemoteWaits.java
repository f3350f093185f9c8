import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import herd.input.RemoteState;
import herd.input.WiiRemote;

import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

/** Waiting for a WiiRemote's reader thread over the virtual remotes, as the tests do it. */
final class RemoteWaits {
    /** How long a test waits for the reader thread at most before it counts as stuck. */
    static final long PATIENCE_MS = 20_000;

    private RemoteWaits() {
    }

    /** Waits for the reader to publish a state that passes the test. */
    static RemoteState awaitState(WiiRemote remote, Predicate<RemoteState> wanted) throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        RemoteState state = remote.state();
        while (!wanted.test(state)) {
            assertTrue(System.currentTimeMillis() < deadline, "never came; last " + state);
            state = remote.awaitChange(state, 100, TimeUnit.MILLISECONDS);
        }
        return state;
    }

    /** Waits until the reader has read the given number of reports more. */
    static void awaitReads(int reads) throws InterruptedException {
        int target = VirtualDevices.hidCalls("ReadFile") + reads;
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        while (VirtualDevices.hidCalls("ReadFile") < target) {
            assertTrue(System.currentTimeMillis() < deadline, "the reader stopped reading");
            Thread.sleep(1);
        }
    }
}
