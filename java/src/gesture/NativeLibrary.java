package gesture;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Locale;

/**
 * Loads the native libraries behind {@link Handset}, {@link Handset2} and {@code Herdpoint}.
 *
 * <p>The libraries are looked for in this order:
 * <ol>
 * <li>the directory that the system property {@code herd.library.dir} names, when it is set
 * (then only there);</li>
 * <li>{@code java.library.path}, through {@link System#loadLibrary};</li>
 * <li>the copy that this jar carries for the running platform (windows-x86, windows-x64,
 * linux-x64 or linux-arm64), extracted into one directory per user, version and platform and reused by later
 * JVMs after its hash was checked: {@code <java.io.tmpdir>/herd-input-<user>/<version>/<platform>/},
 * or {@code <herd.extract.dir>/<version>/<platform>/} when that property is set. Where the temporary
 * directory is mounted noexec, the user's cache directory ({@code ~/.cache/herd-input/}) is
 * used instead. Directories are owner-only on POSIX, and one that another user created is not
 * used. On Windows, where a loaded DLL cannot be deleted, copies of other versions left by
 * earlier JVMs are removed at the next start.</li>
 * </ol>
 *
 * <p>With {@code -Dherd.debug=true} the loader prints to standard error which library it
 * loaded from where and why, whether the JVM granted native access, and on Linux which
 * {@code /dev/hidraw*} and {@code /dev/input/event*} nodes exist and which of them this user
 * cannot open, with the fix. Otherwise it prints nothing; the native libraries never print.
 */
public final class NativeLibrary {
    /** The system property naming the one directory to load the natives from. */
    static final String DIRECTORY_PROPERTY = "herd.library.dir";
    private static final String RESOURCE_ROOT = "/natives/";

    private NativeLibrary() {
    }

    /**
     * Loads a native library by its base name, as {@link System#loadLibrary} takes it.
     * Returns once the library is loaded; blocks only for the file copy when the library
     * comes from the jar. Loading a library a second time does nothing.
     *
     * @param name the base name, for example {@code "gesture_Handset"}
     * @throws UnsatisfiedLinkError when the directory of {@code herd.library.dir} has no
     *         library of that name that loads, or when it is not set and neither
     *         {@code java.library.path} nor this jar provides one
     */
    public static synchronized void load(String name) {
        NativeAccess.reportIfDenied();
        DeviceNodeReport.printOnce();
        String chosen = System.getProperty(DIRECTORY_PROPERTY);
        if (chosen != null && !chosen.isEmpty()) {
            loadFromChosenDirectory(name, Paths.get(chosen));
            return;
        }
        try {
            System.loadLibrary(name);
            LoaderLog.say(name + ": loaded " + onLibraryPath(System.mapLibraryName(name))
                    + " from java.library.path");
        } catch (UnsatisfiedLinkError notOnLibraryPath) {
            LoaderLog.say(name + ": " + notOnLibraryPath.getMessage() + "; using the jar's copy");
            loadBundled(name, notOnLibraryPath);
        }
    }

    private static void loadFromChosenDirectory(String name, Path directory) {
        Path file = directory.resolve(System.mapLibraryName(name)).toAbsolutePath();
        try {
            System.load(file.toString());
        } catch (UnsatisfiedLinkError failure) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError("cannot load " + file + " from the directory that "
                    + DIRECTORY_PROPERTY + " names: " + failure.getMessage());
            error.initCause(failure);
            throw error;
        }
        LoaderLog.say(name + ": loaded " + file + " from " + DIRECTORY_PROPERTY);
    }

    /** The first entry of java.library.path that has the file, as System.loadLibrary searches. */
    private static String onLibraryPath(String fileName) {
        for (String entry : System.getProperty("java.library.path", "").split(File.pathSeparator)) {
            Path candidate = Paths.get(entry.isEmpty() ? "." : entry).resolve(fileName);
            if (Files.isRegularFile(candidate)) {
                return candidate.toAbsolutePath().toString();
            }
        }
        return fileName;
    }

    private static void loadBundled(String name, UnsatisfiedLinkError notOnLibraryPath) {
        String platform = platformDirectory();
        String fileName = System.mapLibraryName(name);
        InputStream bundled = platform == null ? null
                : NativeLibrary.class.getResourceAsStream(RESOURCE_ROOT + platform + "/" + fileName);
        if (bundled == null) {
            LoaderLog.say(name + ": this jar carries no copy for " + System.getProperty("os.name") + " on "
                    + System.getProperty("os.arch"));
            throw notOnLibraryPath;
        }
        try {
            Path extracted = Extraction.place(new ExtractedCopy(platform, fileName, bundled));
            System.load(extracted.toString());
            LoaderLog.say(name + ": loaded the jar's " + platform + " copy from " + extracted);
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
}
