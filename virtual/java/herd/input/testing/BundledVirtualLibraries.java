package herd.input.testing;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Locale;

/**
 * The virtual-devices libraries that herd-input-testing.jar carries, for a program whose
 * dependencies come from a Maven repository: when neither {@code herd.library.dir} nor
 * {@code java.library.path} provides them, they are copied into a new private directory of
 * this JVM, and {@code herd.library.dir} is set to it, so that {@code herd.input} loads them in
 * place of its own from then on. A {@code WiiRemote} or {@code MouseSession} opened before the
 * first use of {@link VirtualWorld} has loaded the ordinary libraries already.
 */
final class BundledVirtualLibraries {
    private static final String DIRECTORY_PROPERTY = "herd.library.dir";
    private static final String[] NAMES = {"herd_virtual", "gesture_Handset", "gesture_Handset2", "herdbridge",
        "herdinput"};

    private BundledVirtualLibraries() {
    }

    /** Sets herd.library.dir to a copy of the jar's libraries unless the JVM finds them already. */
    static void provideUnlessFound() {
        String chosen = System.getProperty(DIRECTORY_PROPERTY);
        String platform = platformDirectory();
        if ((chosen != null && !chosen.isEmpty()) || onLibraryPath() || platform == null
                || BundledVirtualLibraries.class.getResource(resource(platform, NAMES[0])) == null) {
            return;
        }
        try {
            Path directory = Files.createTempDirectory("herd-input-testing-");
            directory.toFile().deleteOnExit();
            for (String name : NAMES) {
                Path file = directory.resolve(System.mapLibraryName(name));
                try (InputStream bundled = BundledVirtualLibraries.class.getResourceAsStream(resource(platform, name))) {
                    Files.copy(bundled, file, StandardCopyOption.REPLACE_EXISTING);
                }
                file.toFile().deleteOnExit();
            }
            System.setProperty(DIRECTORY_PROPERTY, directory.toString());
        } catch (IOException failure) {
            throw new IllegalStateException("cannot copy the virtual-devices libraries: " + failure, failure);
        }
    }

    private static String resource(String platform, String name) {
        return "/natives-virtual/" + platform + "/" + System.mapLibraryName(name);
    }

    private static boolean onLibraryPath() {
        for (String entry : System.getProperty("java.library.path", "").split(File.pathSeparator)) {
            if (Files.isRegularFile(Paths.get(entry.isEmpty() ? "." : entry).resolve(System.mapLibraryName(NAMES[0])))) {
                return true;
            }
        }
        return false;
    }

    /** The virtual flavour exists for Linux on x64 and 64-bit ARM. */
    private static String platformDirectory() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        if (!os.startsWith("linux")) {
            return null;
        }
        return arch.equals("amd64") || arch.equals("x86_64") ? "linux-x64" : arch.equals("aarch64") ? "linux-arm64" : null;
    }
}
