import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The loader of gesture.NativeLibrary in fresh JVMs: herd.library.dir before java.library.path
 * before the jar's own copy, extracted into one directory per user, version and platform that
 * later JVMs reuse after checking its hash, also when several JVMs start at once; the fallbacks when that
 * directory belongs to someone else or its file system is mounted noexec; what herd.debug
 * prints. Each probe JVM reports which library files it has mapped.
 */
class BundledLibraryTest {
    private static final Path JAR = Paths.get(System.getProperty("herd.jar"));
    private static final Path CLASSES = Paths.get(System.getProperty("herd.classes"));
    private static final Path NATIVE_DIR = Paths.get(System.getProperty("herd.nativeDir"));
    private static final Path TEST_CLASSES = Paths.get(System.getProperty("herd.testClasses"));
    private static final String VERSION = gesture.Version.number();
    private static final String PLATFORM = "linux-x64";
    private static final List<String> HANDSET_FILES = Arrays.asList("libgesture_Handset.so", "libgesture_Handset2.so");

    @TempDir
    Path tmp;

    @Test
    void extractsIntoOneVersionedDirectoryPerUserAndReusesIt() throws Exception {
        Probe probe = new Probe(JAR).with("-Dherd.debug=true");
        Path versioned = extractionDirectoryIn(probe.tmpdir);

        Result first = probe.run();
        Object firstFile = Files.readAttributes(versioned.resolve("libgesture_Handset.so"),
                java.nio.file.attribute.BasicFileAttributes.class).fileKey();
        Result second = probe.run();

        first.assertMapped(versioned);
        second.assertMapped(versioned);
        assertEquals(HANDSET_FILES, names(versioned), "the copies outlive the JVM, and nothing else is there");
        for (Path directory : Arrays.asList(versioned.getParent().getParent(), versioned.getParent(), versioned)) {
            assertEquals("rwx------", PosixFilePermissions.toString(Files.getPosixFilePermissions(directory)),
                    directory.toString());
        }
        assertTrue(first.output.contains("herd: extracted the jar's copy to " + versioned.resolve("libgesture_Handset.so")),
                first.output);
        assertTrue(second.output.contains("herd: reusing the copy whose hash matches the jar's: "
                + versioned.resolve("libgesture_Handset.so")), second.output);
        assertEquals(firstFile, Files.readAttributes(versioned.resolve("libgesture_Handset.so"),
                java.nio.file.attribute.BasicFileAttributes.class).fileKey(), "the second JVM rewrote the copy");
    }

    @Test
    void replacesACopyWhoseHashDiffersFromTheJars() throws Exception {
        Probe probe = new Probe(JAR);
        Path versioned = extractionDirectoryIn(probe.tmpdir);
        Files.createDirectories(versioned, PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
        byte[] original = jarEntry("natives/linux-x64/libgesture_Handset.so");
        byte[] damaged = original.clone();
        damaged[damaged.length / 2] ^= 0x5a;
        Files.write(versioned.resolve("libgesture_Handset.so"), damaged);

        probe.run().assertMapped(versioned);

        assertArrayEquals(original, Files.readAllBytes(versioned.resolve("libgesture_Handset.so")));
    }

    @Test
    void severalJvmsStartingTogetherEachLoadAWholeCopy() throws Exception {
        Probe probe = new Probe(JAR);
        Path versioned = extractionDirectoryIn(probe.tmpdir);
        Path go = tmp.resolve("go");
        List<Process> jvms = new ArrayList<>();
        for (int i = 0; i < 4; i++) {
            jvms.add(probe.start("--wait-for", go.toString()));
        }
        while (countReady(go) < jvms.size()) {
            Thread.sleep(5);
        }
        Files.createFile(go);

        for (Process jvm : jvms) {
            Result run = Result.of(jvm);
            run.assertMapped(versioned);
        }
        assertEquals(HANDSET_FILES, names(versioned), "no partial file is left");
    }

    @Test
    void extractsUnderTheDirectoryThatHerdExtractDirNames() throws Exception {
        Path chosen = tmp.resolve("chosen/natives");
        Probe probe = new Probe(JAR).with("-Dherd.extract.dir=" + chosen);

        probe.run().assertMapped(chosen.resolve(VERSION).resolve(PLATFORM));

        assertEquals(HANDSET_FILES, names(chosen.resolve(VERSION).resolve(PLATFORM)));
        assertEquals(Collections.emptyList(), names(probe.tmpdir));
    }

    @Test
    void leavesADirectoryOthersMayWriteAloneAndUsesTheCacheDirectory() throws Exception {
        Probe probe = new Probe(JAR);
        Path planted = probe.tmpdir.resolve("herd-input-" + System.getProperty("user.name"));
        Files.createDirectory(planted);
        Files.setPosixFilePermissions(planted, PosixFilePermissions.fromString("rwxrwxrwx"));

        probe.run().assertMapped(probe.home.resolve(".cache/herd-input").resolve(VERSION).resolve(PLATFORM));

        assertEquals(Collections.emptyList(), names(planted));
    }

    @Test
    void fallsBackToTheCacheDirectoryWhenTheTemporaryDirectoryIsMountedNoexec() throws Exception {
        assumeTrue(canMountInUserNamespace(), "unshare cannot mount here (no user namespaces)");
        Probe probe = new Probe(JAR).with("-Dherd.debug=true");
        List<String> command = new ArrayList<>(Arrays.asList("unshare", "--user", "--map-root-user", "--mount",
                "sh", "-c", "mount -t tmpfs -o noexec none \"$0\" && exec \"$@\"", probe.tmpdir.toString()));
        command.addAll(probe.command());

        Result run = Result.of(new ProcessBuilder(command).redirectErrorStream(true).start());

        run.assertMapped(probe.home.resolve(".cache/herd-input").resolve(VERSION).resolve(PLATFORM));
        assertTrue(run.output.contains("its file system is mounted noexec"), run.output);
    }

    @Test
    void prefersTheLibraryPathToTheJarsCopy() throws Exception {
        Probe probe = new Probe(JAR).libraryPath(NATIVE_DIR).with("-Dherd.debug=true");

        Result run = probe.run();

        run.assertMapped(NATIVE_DIR);
        assertTrue(run.output.contains("herd: gesture_Handset: loaded " + NATIVE_DIR.resolve("libgesture_Handset.so")
                + " from java.library.path"), run.output);
        assertEquals(Collections.emptyList(), names(probe.tmpdir), "nothing may be extracted");
    }

    @Test
    void herdLibraryDirTakesPrecedenceOverTheLibraryPath() throws Exception {
        Path chosen = Files.createDirectory(tmp.resolve("chosen"));
        for (String name : HANDSET_FILES) {
            Files.copy(NATIVE_DIR.resolve(name), chosen.resolve(name));
        }
        Probe probe = new Probe(JAR).libraryPath(NATIVE_DIR).with("-Dherd.library.dir=" + chosen, "-Dherd.debug=true");

        Result run = probe.run();

        run.assertMapped(chosen);
        assertTrue(run.output.contains("herd: gesture_Handset: loaded " + chosen.resolve("libgesture_Handset.so")
                + " from herd.library.dir"), run.output);
    }

    @Test
    void failsNamingTheFileWhenHerdLibraryDirLacksIt() throws Exception {
        Path chosen = Files.createDirectory(tmp.resolve("chosen"));

        Result run = new Probe(JAR).libraryPath(NATIVE_DIR).with("-Dherd.library.dir=" + chosen).run();

        assertNotEquals(0, run.exitCode);
        assertTrue(run.output.contains("UnsatisfiedLinkError: cannot load " + chosen.resolve("libgesture_Handset.so")),
                run.output);
    }

    @Test
    void failsNamingTheLibraryWhenNeitherPathNorJarHasIt() throws Exception {
        Result run = new Probe(CLASSES).run();

        assertNotEquals(0, run.exitCode);
        assertTrue(run.output.contains("UnsatisfiedLinkError") && run.output.contains("gesture_Handset"), run.output);
    }

    @Test
    void printsNothingWithoutHerdDebug() throws Exception {
        Result run = new Probe(JAR).run();

        assertEquals(0, run.exitCode, run.output);
        assertFalse(run.output.contains("herd:"), run.output);
    }

    @Test
    void saysUnderHerdDebugWhenNativeAccessWasNotGranted() throws Exception {
        Result denied = new Probe(JAR).with("-Dherd.debug=true").run();
        Result granted = new Probe(JAR).with("-Dherd.debug=true", "--enable-native-access=ALL-UNNAMED").run();

        String notice = "herd: native access is not enabled for the class path";
        assertEquals(Runtime.version().feature() >= 22, denied.output.contains(notice), denied.output);
        assertFalse(granted.output.contains(notice), granted.output);
        assertFalse(granted.output.contains("WARNING"), granted.output);
    }

    @Test
    void namesTheModuleToGrantNativeAccessToOnTheModulePath() throws Exception {
        assumeTrue(Runtime.version().feature() >= 22, "Java " + Runtime.version().feature() + " knows no native access");
        Probe probe = new Probe(JAR);
        List<String> command = new ArrayList<>(Arrays.asList(
                Paths.get(System.getProperty("java.home"), "bin", "java").toString(), "-Dherd.debug=true",
                "-Djava.library.path=" + probe.libraryPath, "-Djava.io.tmpdir=" + probe.tmpdir,
                "--module-path", JAR + File.pathSeparator + System.getProperty("herd.probeModule")));
        List<String> module = Arrays.asList("-m", "herd.input.probe/herd.input.probe.ModuleProbe", "bundled");
        List<String> granted = new ArrayList<>(command);
        granted.add("--enable-native-access=herd.input");
        command.addAll(module);
        granted.addAll(module);

        Result deniedRun = Result.of(new ProcessBuilder(command).redirectErrorStream(true).start());
        Result grantedRun = Result.of(new ProcessBuilder(granted).redirectErrorStream(true).start());

        assertTrue(deniedRun.output.contains("herd: native access is not enabled for module herd.input: this JVM warns"
                + " when the libraries load, and a later Java release will refuse to load them. Start java with"
                + " --enable-native-access=herd.input\n"), deniedRun.output);
        assertEquals(0, grantedRun.exitCode, grantedRun.output);
        assertFalse(grantedRun.output.contains("native access"), grantedRun.output);
        assertFalse(grantedRun.output.contains("WARNING"), grantedRun.output);
    }

    /** A probe JVM's command: a class path, an empty library path, a temporary directory and home of its own. */
    private final class Probe {
        final Path tmpdir;
        final Path home;
        final Path classes;
        Path libraryPath;
        final List<String> options = new ArrayList<>();

        Probe(Path herdClasses) throws IOException {
            this.classes = herdClasses;
            Path own = Files.createTempDirectory(tmp, "probe");
            this.tmpdir = Files.createDirectory(own.resolve("tmpdir"));
            this.home = Files.createDirectory(own.resolve("home"));
            this.libraryPath = Files.createDirectory(own.resolve("empty"));
        }

        Probe libraryPath(Path directory) {
            libraryPath = directory;
            return this;
        }

        Probe with(String... more) {
            options.addAll(Arrays.asList(more));
            return this;
        }

        List<String> command(String... arguments) {
            List<String> command = new ArrayList<>();
            command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
            command.add("-Xcheck:jni");
            command.add("-Djava.library.path=" + libraryPath);
            command.add("-Djava.io.tmpdir=" + tmpdir);
            command.add("-Duser.home=" + home);
            command.addAll(options);
            command.add("-cp");
            command.add(classes + File.pathSeparator + TEST_CLASSES);
            command.add("BundledLibraryProbe");
            command.addAll(Arrays.asList(arguments));
            return command;
        }

        Process start(String... arguments) throws IOException {
            ProcessBuilder builder = new ProcessBuilder(command(arguments)).redirectErrorStream(true);
            builder.environment().remove("XDG_CACHE_HOME");
            return builder.start();
        }

        Result run() throws IOException, InterruptedException {
            return Result.of(start());
        }
    }

    private static final class Result {
        final int exitCode;
        final String output;

        private Result(int exitCode, String output) {
            this.exitCode = exitCode;
            this.output = output;
        }

        static Result of(Process process) throws IOException, InterruptedException {
            byte[] output = process.getInputStream().readAllBytes();
            return new Result(process.waitFor(), new String(output, StandardCharsets.UTF_8));
        }

        /** The run succeeded and mapped both handset libraries from the directory. */
        void assertMapped(Path directory) throws IOException {
            assertEquals(0, exitCode, output);
            List<String> mapped = Arrays.stream(output.split("\n")).filter(line -> line.startsWith("mapped "))
                    .map(line -> line.substring("mapped ".length())).sorted().collect(Collectors.toList());
            Path real = directory.toRealPath(LinkOption.NOFOLLOW_LINKS);
            assertEquals(Arrays.asList(real.resolve(HANDSET_FILES.get(0)).toString(),
                    real.resolve(HANDSET_FILES.get(1)).toString()), mapped, output);
        }
    }

    /** The default extraction directory of this user, version and platform under a temporary directory. */
    private static Path extractionDirectoryIn(Path tmpdir) {
        return tmpdir.resolve("herd-input-" + System.getProperty("user.name")).resolve(VERSION).resolve(PLATFORM);
    }

    private static List<String> names(Path directory) throws IOException {
        try (Stream<Path> entries = Files.list(directory)) {
            return entries.map(path -> path.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }

    private static long countReady(Path go) throws IOException {
        try (Stream<Path> entries = Files.list(go.getParent())) {
            return entries.filter(path -> path.getFileName().toString().endsWith(".ready")).count();
        }
    }

    private static byte[] jarEntry(String name) throws IOException {
        try (JarFile jar = new JarFile(JAR.toFile()); InputStream in = jar.getInputStream(jar.getEntry(name))) {
            return in.readAllBytes();
        }
    }

    private static boolean canMountInUserNamespace() throws InterruptedException {
        try {
            Process probe = new ProcessBuilder("unshare", "--user", "--map-root-user", "--mount",
                    "sh", "-c", "mount -t tmpfs none /mnt").redirectErrorStream(true).start();
            probe.getInputStream().readAllBytes();
            return probe.waitFor() == 0;
        } catch (IOException noUnshare) {
            return false;
        }
    }
}
