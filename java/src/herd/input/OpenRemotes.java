package herd.input;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

/**
 * The remotes this JVM has open: each one once, each with its player number (the lowest one
 * free when it opened), and a shutdown hook that lets every remote still open go, so that a
 * program that exits without {@link WiiRemote#close()} leaves no remote rumbling.
 */
final class OpenRemotes {
    /** How long the JVM's exit waits at most for the remotes' readers to let them go, all together. */
    private static final long EXIT_WAIT_MILLIS = 250;
    private static final Map<String, Integer> PLAYERS = new HashMap<>();
    private static final List<WiiRemote> REMOTES = new ArrayList<>();
    private static boolean hooked;

    private OpenRemotes() {
    }

    /**
     * Takes a remote for this JVM.
     *
     * @param key the remote's device path, or its slot's name through the fixed libraries
     * @param description what the refusal calls the remote
     * @return its player number, from 1
     * @throws IllegalStateException when it is taken already
     */
    static synchronized int claim(String key, String description) {
        if (PLAYERS.containsKey(key)) {
            throw new IllegalStateException(description + " is open already");
        }
        int player = 1;
        while (PLAYERS.containsValue(player)) {
            player++;
        }
        PLAYERS.put(key, player);
        if (!hooked) {
            Runtime.getRuntime().addShutdownHook(new Thread(OpenRemotes::letEveryRemoteGo, "herd-remotes-exit"));
            hooked = true;
        }
        return player;
    }

    /** Keeps an open remote for the shutdown hook. */
    static synchronized void opened(WiiRemote remote) {
        REMOTES.add(remote);
    }

    /** Gives a remote back once it is closed and released, or never opened. */
    static synchronized void release(String key, WiiRemote remote) {
        PLAYERS.remove(key);
        REMOTES.remove(remote);
    }

    private static void letEveryRemoteGo() {
        List<WiiRemote> open;
        synchronized (OpenRemotes.class) {
            open = new ArrayList<>(REMOTES);
        }
        for (WiiRemote remote : open) {
            remote.letGoAtExit();
        }
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(EXIT_WAIT_MILLIS);
        for (WiiRemote remote : open) {
            remote.awaitReaderUntil(deadline);
        }
    }
}
