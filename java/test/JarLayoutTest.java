import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The two jars as users put them together, each in a fresh JVM with -Xcheck:jni:
 * herd-input.jar on the module path under a named module, and on the class path alone as
 * programs written before the API use it.
 */
class JarLayoutTest {
    private static final Path JAR = Paths.get(System.getProperty("herd.jar"));
    private static final Path HERDPOINT_JAR = Paths.get(System.getProperty("herd.herdpointJar"));
    private static final Path VIRTUAL_JAR = Paths.get(System.getProperty("herd.virtualJar"));
    private static final Path VIRTUAL_DIR = Paths.get(System.getProperty("herd.virtualDir"));
    private static final Path PROBE_MODULE = Paths.get(System.getProperty("herd.probeModule"));
    private static final Path TESTING_JAR = Paths.get(System.getProperty("herd.testingJar"));
    private static final Path GAME_MODULE = Paths.get(System.getProperty("herd.gameModule"));
    private static final Path TEST_CLASSES = Paths.get(System.getProperty("herd.testClasses"));

    @TempDir
    Path tmp;

    @Test
    void aNamedModuleUsesTheApiFromTheModulePath() throws Exception {
        List<String> output = run(VIRTUAL_DIR, "--module-path", JAR + File.pathSeparator + PROBE_MODULE,
                // gesture.VirtualDevices joins the module's package gesture, as a test would add it.
                "--patch-module", "herd.input=" + VIRTUAL_JAR,
                "-cp", HERDPOINT_JAR.toString(),
                "-m", "herd.input.probe/herd.input.probe.ModuleProbe", "virtual");

        assertEquals(Arrays.asList("module herd.input", "remote [A]", "mice [mouse 0 (Souris optique \u00e9)]",
                "event RELATIVE_MOTION mouse 0 X=+4"), output);
    }

    @Test
    void aNamedModuleTestsWithTheTestingModuleUnpatched() throws Exception {
        List<String> output = run(VIRTUAL_DIR, "--module-path",
                String.join(File.pathSeparator, JAR.toString(), TESTING_JAR.toString(), GAME_MODULE.toString()),
                "--add-modules", "herd.input.testing", "-m", "com.example.game/com.example.game.VirtualCheck");

        assertEquals(Arrays.asList("virtual remote [A]", "virtual mice [mouse 0 (Test Mouse)]",
                "virtual mouse moved 4 -1"), output);
    }

    @Test
    void theModuleLoadsTheNativesItCarries() throws Exception {
        Path empty = Files.createDirectory(tmp.resolve("empty"));

        List<String> output = run(empty, "--module-path", JAR + File.pathSeparator + PROBE_MODULE,
                "-m", "herd.input.probe/herd.input.probe.ModuleProbe", "bundled");

        assertEquals(Arrays.asList("module herd.input", "remote false"), output);
    }

    @Test
    void withOnlyTheModuleJarTheMiceAreRead() throws Exception {
        List<String> output = run(VIRTUAL_DIR, "--module-path", JAR + File.pathSeparator + PROBE_MODULE,
                "-m", "herd.input.probe/herd.input.probe.ModuleProbe", "without-herdpoint");

        assertEquals(Arrays.asList("module herd.input", "mice open with 0 mice"), output);
    }

    @Test
    void theJarAloneOnTheClassPathStillReachesHerdpoint() throws Exception {
        List<String> output = run(VIRTUAL_DIR,
                "-cp", JAR + File.pathSeparator + VIRTUAL_JAR + File.pathSeparator + TEST_CLASSES, "ClassPathProbe");

        assertEquals(Arrays.asList("mice 1 first", "remote true"), output);
    }

    /** Runs a JVM with the arguments; returns its output lines and fails on an exit or warning. */
    private List<String> run(Path libraryPath, String... arguments) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + libraryPath);
        command.add("-Djava.io.tmpdir=" + Files.createDirectories(tmp.resolve("tmpdir")));
        command.add("-Dstdout.encoding=UTF-8");
        // As docs/using.md tells users: the modules by name on the module path (herd.input.testing
        // binds native methods of its own), the class path's code (herdpoint.jar, and everything
        // on a plain class path) as ALL-UNNAMED.
        String modulePath = Arrays.asList(arguments).contains("--module-path")
                ? arguments[Arrays.asList(arguments).indexOf("--module-path") + 1] : "";
        command.add("--enable-native-access=" + (modulePath.isEmpty() ? "" : "herd.input,")
                + (modulePath.contains(TESTING_JAR.toString()) ? "herd.input.testing," : "") + "ALL-UNNAMED");
        command.addAll(Arrays.asList(arguments));
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, process.waitFor(), output);
        assertFalse(output.contains("WARNING"), output);
        return Arrays.asList(output.trim().split("\\R"));
    }
}
