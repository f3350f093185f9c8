package herd.input;

/**
 * Whether the library {@code herdinput} serves Wii Remotes, found out once per JVM. An older
 * library (one chosen with {@code herd.library.dir}, say) loads but lacks the remote
 * functions, and one that does not load at all makes {@link NativeRemotes}' class unusable for
 * good; both are remembered here, so every later call gets the same plain answer instead of a
 * {@link NoClassDefFoundError}.
 */
final class RemoteCore {
    private static RemoteCalls calls;
    private static LinkageError failure;
    private static boolean tried;

    private RemoteCore() {
    }

    /**
     * The remotes the library lists, in its order.
     *
     * @return the paths; null when the library serves no remotes
     */
    static String[] listOrNull() {
        RemoteCalls core = calls();
        if (core == null) {
            return null;
        }
        try {
            return core.list();
        } catch (UnsatisfiedLinkError missing) {
            remember(missing);
            return null;
        }
    }

    /**
     * The remotes the library lists, in its order.
     *
     * @throws UnsatisfiedLinkError when the library serves no remotes, with the first failure as
     *         its cause
     */
    static String[] list() {
        String[] paths = listOrNull();
        if (paths == null) {
            throw unavailable();
        }
        return paths;
    }

    /**
     * The library's calls, which a {@link FoundRemote} proves to be there (only a listing makes
     * one).
     *
     * @throws UnsatisfiedLinkError when the library serves no remotes
     */
    static RemoteCalls require() {
        RemoteCalls core = calls();
        if (core == null) {
            throw unavailable();
        }
        return core;
    }

    /** The library's calls, once {@link #list()} has proven they are there. */
    static synchronized RemoteCalls calls() {
        if (!tried) {
            tried = true;
            try {
                NativeRemotes.load();
                calls = new NativeRemoteCalls();
            } catch (LinkageError unloadable) {
                failure = unloadable;
            }
        }
        return calls;
    }

    /**
     * Remembers that a remote function is missing from the library.
     *
     * @return the error to throw
     */
    static UnsatisfiedLinkError missing(UnsatisfiedLinkError missing) {
        remember(missing);
        return unavailable();
    }

    private static synchronized void remember(LinkageError missing) {
        calls = null;
        failure = missing;
    }

    private static synchronized UnsatisfiedLinkError unavailable() {
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                "herdinput serves no Wii Remotes here: " + failure.getMessage());
        error.initCause(failure);
        return error;
    }
}
