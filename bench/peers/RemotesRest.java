import herd.input.RemotePresenceListener;
import herd.input.RemoteSlot;
import herd.input.RemoteWatcher;
import herd.input.WiiRemote;

/**
 * The remotes' API at rest, in a JVM of its own: loaded with no remote there, then with a
 * RemoteWatcher waiting for one, each for REST_SECONDS; then one remote open and still (it
 * reports at 100 Hz) with nothing reading its state, timed for REST_SECONDS after 5 s of it.
 * The rest rows are per second, the still one per report the remote sent; BareJvmRest gives
 * what the JVM alone costs.
 *   RemotesRest HELPER REST_SECONDS
 */
public final class RemotesRest {
    private static final String WATCHER = "herd-remote-watcher";
    private static final long DATA_WAIT_MILLIS = 5000;
    /** Long enough for the JIT to compile the reader's loop before the still remote is timed. */
    private static final long SETTLE_MILLIS = 5000;

    private RemotesRest() {
    }

    private static WiiRemote openStill() throws InterruptedException {
        long deadline = System.currentTimeMillis() + DATA_WAIT_MILLIS;
        while (System.currentTimeMillis() < deadline) {
            WiiRemote remote = WiiRemote.open(RemoteSlot.FIRST).orElse(null);
            if (remote != null) {
                while (!remote.state().hasData() && System.currentTimeMillis() < deadline) {
                    Thread.sleep(10);
                }
                return remote;
            }
            Thread.sleep(50);
        }
        throw new IllegalStateException("herd.input.WiiRemote found no remote");
    }

    /**
     * Runs the rows.
     *
     * @param args HELPER REST_SECONDS
     * @throws Exception when the remote does not come or the helper fails
     */
    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: RemotesRest HELPER REST_SECONDS");
            System.exit(2);
        }
        long restMillis = Integer.parseInt(args[1]) * 1000L;
        PeerRun runs = new PeerRun(new PeerHelper(args[0]), "");
        runs.helper().command("unplug-remote");
        if (!WiiRemote.list().isEmpty()) {
            throw new IllegalStateException("a remote is listed after the helper unplugged its own");
        }
        PeerRun.printRest("rest.remotes_api", null, restMillis, 1000);
        RemotePresenceListener nobody = found -> {
        };
        try (RemoteWatcher watcher = RemoteWatcher.start(nobody)) {
            PeerRun.printRest("rest.remotes_watcher", WATCHER, restMillis, 1000);
            if (!watcher.remotes().isEmpty()) {
                throw new IllegalStateException("the watcher saw a remote where there is none");
            }
        }
        runs.helper().command("plug-remote");
        try (WiiRemote remote = openStill()) {
            Thread.sleep(SETTLE_MILLIS);
            runs.printHeld("still.herd", "herd-remote-" + remote.player(), restMillis);
        }
        runs.quit();
    }
}
