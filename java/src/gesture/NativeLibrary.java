package gesture;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Locale;

/**
 * Loads the native libraries behind {@link Handset}, {@link Handset2} and {@code Herdpoint}.
 *
 * <p>A library on {@code java.library.path} always wins. When there is none, the copy that
 * this jar carries for the running platform (windows-x86, windows-x64 or linux-x64) is
 * extracted into a temporary directory of this process, readable by the current user only,
 * and loaded from there. The directory is created afresh with an unpredictable name, so no
 * other user's file is ever loaded or overwritten.
 */
public final class NativeLibrary {
    private static final String RESOURCE_ROOT = "/natives/";

    /** The extraction directory of this process, created on first need. */
    private static Path extractionDirectory;

    private NativeLibrary() {
    }

    /**
     * Loads a native library by its base name, as {@link System#loadLibrary} takes it.
     * Returns once the library is loaded; blocks only for the file copy when the library
     * comes from the jar. Loading a library a second time does nothing.
     *
     * @param name the base name, for example {@code "gesture_Handset"}
     * @throws UnsatisfiedLinkError when neither {@code java.library.path} nor this jar
     *         provides a library that loads on this platform
     */
    public static synchronized void load(String name) {
        try {
            System.loadLibrary(name);
        } catch (UnsatisfiedLinkError notOnLibraryPath) {
            loadBundled(name, notOnLibraryPath);
        }
    }

    private static void loadBundled(String name, UnsatisfiedLinkError notOnLibraryPath) {
        String platform = platformDirectory();
        String fileName = System.mapLibraryName(name);
        InputStream bundled = platform == null ? null
                : NativeLibrary.class.getResourceAsStream(RESOURCE_ROOT + platform + "/" + fileName);
        if (bundled == null) {
            throw notOnLibraryPath;
        }
        try {
            Path extracted = extract(bundled, fileName);
            System.load(extracted.toString());
        } catch (IOException | UnsatisfiedLinkError failure) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                    "cannot load the bundled " + platform + " library " + fileName + ": " + failure);
            error.initCause(failure);
            error.addSuppressed(notOnLibraryPath);
            throw error;
        }
    }

    /** The jar's directory of natives for the running JVM, or null when it carries none. */
    static String platformDirectory() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        boolean x64 = arch.equals("amd64") || arch.equals("x86_64");
        boolean x86 = arch.equals("x86") || arch.matches("i[3-6]86");
        if (os.startsWith("windows")) {
            return x64 ? "windows-x64" : x86 ? "windows-x86" : null;
        }
        if (os.startsWith("linux") && x64) {
            return "linux-x64";
        }
        if (os.startsWith("linux") && arch.equals("aarch64")) {
            return "linux-arm64";
        }
        return null;
    }

    private static Path extract(InputStream bundled, String fileName) throws IOException {
        try (InputStream in = bundled) {
            Path target = privateDirectory().resolve(fileName);
            // Without REPLACE_EXISTING the copy refuses a file that is already there.
            Files.copy(in, target);
            target.toFile().deleteOnExit();
            return target;
        }
    }

    private static Path privateDirectory() throws IOException {
        if (extractionDirectory == null) {
            Path created;
            if (FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
                FileAttribute<?> ownerOnly =
                        PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------"));
                created = Files.createTempDirectory("herd-natives-", ownerOnly);
            } else {
                // On Windows the user's temporary directory is private to that user.
                created = Files.createTempDirectory("herd-natives-");
            }
            // Registered before the files, so deleted after them at exit.
            created.toFile().deleteOnExit();
            extractionDirectory = created;
        }
        return extractionDirectory;
    }
}
