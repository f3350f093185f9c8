import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The loader of gesture.NativeLibrary in fresh JVMs: a library on java.library.path wins, the
 * jar's own copy is used otherwise, and a class path without natives fails by name.
 */
class BundledLibraryTest {
    private static final Path JAR = Paths.get(System.getProperty("herd.jar"));
    private static final Path CLASSES = Paths.get(System.getProperty("herd.classes"));
    private static final Path NATIVE_DIR = Paths.get(System.getProperty("herd.nativeDir"));
    private static final Path TEST_CLASSES = Paths.get(System.getProperty("herd.testClasses"));

    @TempDir
    Path tmp;

    @Test
    void extractsTheJarsCopyIntoAPrivateDirectoryRemovedAtExit() throws Exception {
        Path emptyLibraryPath = Files.createDirectory(tmp.resolve("empty"));
        Path tmpdir = Files.createDirectory(tmp.resolve("tmpdir"));

        Result run = runProbe(JAR, emptyLibraryPath, tmpdir);

        assertEquals(0, run.exitCode, run.output);
        assertEquals("extracted rwx------ libgesture_Handset.so,libgesture_Handset2.so", run.output.trim());
        try (Stream<Path> left = Files.list(tmpdir)) {
            assertEquals(0, left.count(), "the extraction directory outlived the JVM");
        }
    }

    @Test
    void prefersTheLibraryPath() throws Exception {
        Path tmpdir = Files.createDirectory(tmp.resolve("tmpdir"));

        Result run = runProbe(JAR, NATIVE_DIR, tmpdir);

        assertEquals(0, run.exitCode, run.output);
        assertEquals("", run.output.trim(), "nothing may be extracted when java.library.path has the library");
    }

    @Test
    void failsNamingTheLibraryWhenNeitherPathNorJarHasIt() throws Exception {
        Path emptyLibraryPath = Files.createDirectory(tmp.resolve("empty"));
        Path tmpdir = Files.createDirectory(tmp.resolve("tmpdir"));

        Result run = runProbe(CLASSES, emptyLibraryPath, tmpdir);

        assertNotEquals(0, run.exitCode);
        assertTrue(run.output.contains("UnsatisfiedLinkError") && run.output.contains("gesture_Handset"), run.output);
    }

    private static final class Result {
        final int exitCode;
        final String output;

        Result(int exitCode, String output) {
            this.exitCode = exitCode;
            this.output = output;
        }
    }

    private static Result runProbe(Path herdClasses, Path libraryPath, Path tmpdir)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + libraryPath);
        command.add("-Djava.io.tmpdir=" + tmpdir);
        command.add("-cp");
        command.add(herdClasses + File.pathSeparator + TEST_CLASSES);
        command.add("BundledLibraryProbe");
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        byte[] output = process.getInputStream().readAllBytes();
        return new Result(process.waitFor(), new String(output, StandardCharsets.UTF_8));
    }
}
