package gesture;

/**
 * The loader's diagnostics: with the system property {@code herd.debug=true} each line goes to
 * standard error, prefixed with {@code "herd: "}; otherwise nothing is printed.
 */
final class LoaderLog {
    private LoaderLog() {
    }

    static boolean enabled() {
        return Boolean.getBoolean("herd.debug");
    }

    static void say(String line) {
        if (enabled()) {
            System.err.println("herd: " + line);
        }
    }
}
