package gesture;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * Where the jar's natives are extracted to. By default one directory per user, version and
 * platform, {@code <java.io.tmpdir>/herd-input-<user>/<version>/<platform>/}, reused by every
 * later JVM once the copy's hash matches the jar's (the platform keeps a 32-bit and a 64-bit
 * JVM of one user, whose libraries share their names, apart); the system property
 * {@code herd.extract.dir} names another root for the version directories. Where the temporary directory's file system is mounted
 * noexec (a library there cannot be loaded), the user's cache directory
 * ({@code $XDG_CACHE_HOME} or {@code ~/.cache}, then {@code herd-input/<version>/}) is used.
 * When no such directory can be used, a fresh private directory of this JVM, deleted at exit.
 */
final class Extraction {
    static final String DIRECTORY_PROPERTY = "herd.extract.dir";
    private static final boolean WINDOWS =
            System.getProperty("os.name", "").toLowerCase(Locale.ROOT).startsWith("windows");
    private static boolean swept;

    private Extraction() {
    }

    /**
     * Places the copy in the first usable extraction directory.
     *
     * @return the path of a complete, loadable copy
     * @throws IOException when no directory can take it
     */
    static Path place(ExtractedCopy copy) throws IOException {
        sweepOnce();
        for (Path root : roots()) {
            try {
                Path version = PrivateFiles.directory(prepareRoot(root).resolve(Version.number()));
                Path directory = PrivateFiles.directory(version.resolve(copy.platform()));
                boolean written = copy.placeIn(directory);
                Path file = directory.resolve(copy.fileName());
                if (!Files.isExecutable(file)) {
                    LoaderLog.say("cannot load libraries from " + directory + ": its file system is mounted noexec");
                    continue;
                }
                LoaderLog.say((written ? "extracted the jar's copy to " : "reusing the copy whose hash matches the jar's: ")
                        + file);
                return file;
            } catch (IOException unusable) {
                LoaderLog.say("cannot extract into " + root + ": " + unusable);
            }
        }
        return placeInPrivateDirectory(copy);
    }

    /** The candidate roots of the version directories, in order of preference. */
    private static List<Path> roots() {
        List<Path> roots = new ArrayList<>();
        Path chosen = chosenRoot();
        if (chosen != null) {
            roots.add(chosen);
            return roots;
        }
        roots.add(defaultRoot());
        if (!WINDOWS) {
            roots.add(cacheHome().resolve("herd-input"));
        }
        return roots;
    }

    /**
     * Creates the root when absent. A root of our own naming must be this user's alone, since
     * another user could have created it first; the root the user chose is taken as it is
     * (the version directory inside is checked either way).
     */
    private static Path prepareRoot(Path root) throws IOException {
        if (root.equals(chosenRoot())) {
            return Files.createDirectories(root);
        }
        Files.createDirectories(root.getParent());
        return PrivateFiles.directory(root);
    }

    private static Path chosenRoot() {
        String chosen = System.getProperty(DIRECTORY_PROPERTY);
        return chosen == null || chosen.isEmpty() ? null : Paths.get(chosen).toAbsolutePath();
    }

    private static Path defaultRoot() {
        return Paths.get(System.getProperty("java.io.tmpdir")).resolve("herd-input-" + safeUserName()).toAbsolutePath();
    }

    /** The last resort, as before versioned directories: a fresh directory deleted at exit. */
    private static Path placeInPrivateDirectory(ExtractedCopy copy) throws IOException {
        Path directory = PrivateFiles.freshDirectory(Paths.get(System.getProperty("java.io.tmpdir")), "herd-natives-");
        // Registered before the file, so deleted after it at exit.
        directory.toFile().deleteOnExit();
        copy.placeIn(directory);
        Path file = directory.resolve(copy.fileName());
        file.toFile().deleteOnExit();
        if (!Files.isExecutable(file)) {
            throw new IOException(directory + " is on a file system mounted noexec; set -D" + DIRECTORY_PROPERTY
                    + " to a directory where libraries may be loaded from, or -D" + NativeLibrary.DIRECTORY_PROPERTY
                    + " to a directory that holds the libraries");
        }
        LoaderLog.say("extracted the jar's copy to a directory of this JVM: " + file);
        return file;
    }

    private static void sweepOnce() {
        if (swept || !WINDOWS) {
            return;
        }
        swept = true;
        Path chosen = chosenRoot();
        StaleCopies.sweepRoot(chosen != null ? chosen : defaultRoot(), Version.number());
        StaleCopies.sweepPrivateDirectories(Paths.get(System.getProperty("java.io.tmpdir")));
    }

    private static Path cacheHome() {
        String xdg = System.getenv("XDG_CACHE_HOME");
        Path home = xdg != null && xdg.startsWith("/") ? Paths.get(xdg) : Paths.get(System.getProperty("user.home"), ".cache");
        return home.toAbsolutePath();
    }

    /** The user's name as a file-name part: letters, digits, '.', '_' and '-' only. */
    static String safeUserName() {
        return System.getProperty("user.name", "user").replaceAll("[^A-Za-z0-9._-]", "_");
    }
}
