package gesture;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;

/**
 * Removes copies of the natives that earlier JVMs left behind. On Windows a loaded DLL cannot
 * be deleted, not even at exit, so the copies of other versions, the private directories of
 * earlier JVMs and interrupted writes stay until a later start removes them. A copy that
 * some running JVM has loaded cannot be deleted and stays for the next start.
 */
final class StaleCopies {
    /** A partial file younger than this may still be written by a JVM starting right now. */
    private static final long PARTIAL_FILE_AGE_MILLIS = TimeUnit.MINUTES.toMillis(1);

    private StaleCopies() {
    }

    /**
     * Sweeps an extraction root: every version directory except the current one, and the
     * partial files in the current one's platform directories. Only directories named like a version are touched, so a
     * root that holds other files (a directory the user chose) keeps them.
     */
    static void sweepRoot(Path root, String currentVersion) {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(root)) {
            for (Path entry : entries) {
                String name = entry.getFileName().toString();
                if (name.equals(currentVersion)) {
                    sweepPartialFilesOfEachPlatform(entry);
                } else if (name.matches("[0-9]+\\.[0-9]+\\.[0-9]+([-+.][0-9A-Za-z.+-]*)?") && Files.isDirectory(entry)) {
                    deleteDirectory(entry);
                }
            }
        } catch (IOException unreadable) {
            // Nothing to sweep, or not ours to sweep.
        }
    }

    /** Sweeps the private directories ("herd-natives-*") that earlier JVMs created. */
    static void sweepPrivateDirectories(Path temporaryDirectory) {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(temporaryDirectory, "herd-natives-*")) {
            for (Path entry : entries) {
                if (Files.isDirectory(entry)) {
                    deleteDirectory(entry);
                }
            }
        } catch (IOException unreadable) {
            // Nothing to sweep.
        }
    }

    private static void sweepPartialFilesOfEachPlatform(Path versionDirectory) throws IOException {
        long now = System.currentTimeMillis();
        try (DirectoryStream<Path> platforms = Files.newDirectoryStream(versionDirectory, Files::isDirectory)) {
            for (Path platform : platforms) {
                try (DirectoryStream<Path> partial = Files.newDirectoryStream(platform, "*.tmp")) {
                    for (Path file : partial) {
                        if (now - Files.getLastModifiedTime(file).toMillis() > PARTIAL_FILE_AGE_MILLIS) {
                            deleteQuietly(file);
                        }
                    }
                }
            }
        }
    }

    /** Deletes the directory's files and subdirectories, then the directory; what is in use stays. */
    private static void deleteDirectory(Path directory) throws IOException {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory)) {
            for (Path entry : entries) {
                if (Files.isDirectory(entry, java.nio.file.LinkOption.NOFOLLOW_LINKS)) {
                    deleteDirectory(entry);
                } else {
                    deleteQuietly(entry);
                }
            }
        }
        deleteQuietly(directory);
    }

    private static void deleteQuietly(Path path) {
        try {
            Files.deleteIfExists(path);
        } catch (IOException inUseOrNotEmpty) {
            LoaderLog.say("left " + path + " in place (in use): " + inUseOrNotEmpty);
        }
    }
}
