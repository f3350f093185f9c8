package gesture;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * What herd.debug reports about the device nodes, over a fixture of /dev and /sys/class: every
 * node in numeric order with its name, whether this user can open it, and the fix. The
 * permission lines need a user the fixture's modes apply to: as root the report runs in a JVM
 * of the user nobody.
 */
class DeviceNodeReportTest {
    @TempDir
    Path tmp;

    @Test
    void namesEachNodeAndTheFixForThoseThisUserCannotOpen() throws Exception {
        Path dev = Files.createDirectories(tmp.resolve("dev/input"));
        Path sys = Files.createDirectories(tmp.resolve("sys/class"));
        hidraw(dev, sys, "hidraw0", "rw-rw----", "0003:0000046D:0000C52B", "Logitech USB Receiver");
        hidraw(dev, sys, "hidraw10", "rw-rw-rw-", "0005:0000057E:00000330", "Nintendo RVL-CNT-01-TR");
        hidraw(dev, sys, "hidraw2", "rw-------", "0005:0000057E:00000306", "Nintendo RVL-CNT-01");
        event(dev, sys, "event3", "rw-r-----", "Logitech USB Optical Mouse");
        event(dev, sys, "event1", "rw-r--r--", "Power Button");
        openUp(tmp);

        List<String> lines = reportAsAnotherUser(tmp.resolve("dev"), sys);

        String devDir = tmp.resolve("dev").toString();
        assertEquals(Arrays.asList(
                devDir + "/hidraw0 (Logitech USB Receiver, HID 0003:0000046D:0000C52B): this user cannot open it for"
                        + " reading and writing (not a Wii Remote, so the handset libraries do not need it)",
                devDir + "/hidraw2 (Nintendo RVL-CNT-01, HID 0005:0000057E:00000306, a Wii Remote): this user cannot"
                        + " open it for reading and writing; fix: install the udev rules (sudo udev/install-rules)"
                        + " and reconnect the remote",
                devDir + "/hidraw10 (Nintendo RVL-CNT-01-TR, HID 0005:0000057E:00000330, a Wii Remote): this user can"
                        + " open it for reading and writing",
                devDir + "/input/event1 (Power Button): this user can open it for reading",
                devDir + "/input/event3 (Logitech USB Optical Mouse): this user cannot open it for reading; fix: join"
                        + " the input group (sudo usermod -aG input $USER) and log in again"), lines);
    }

    @Test
    void saysWhenThereAreNoNodes() throws Exception {
        Path dev = Files.createDirectories(tmp.resolve("dev"));

        List<String> lines = DeviceNodeReport.lines(dev, tmp.resolve("sys/class"));

        assertEquals(Arrays.asList(
                "no " + dev + "/hidraw* nodes: no HID device is connected (or the hidraw driver is not loaded)",
                "no " + dev + "/input/event* nodes: no input device (or the evdev driver is not loaded)"), lines);
    }

    @Test
    void recognisesBothWiiRemoteModelsByTheirHidId() {
        String[][] cases = {
            {"0005:0000057E:00000306", "true"}, {"0005:0000057e:00000330", "true"}, {"0003:0000057E:00000306", "true"},
            {"0005:0000057E:00000337", "false"}, {"0005:0000054C:00000306", "false"}, {"", "false"}, {"junk", "false"},
        };
        for (String[] c : cases) {
            assertEquals(Boolean.parseBoolean(c[1]), DeviceNodeReport.isWiiRemote(c[0]), c[0]);
        }
    }

    private static void hidraw(Path dev, Path sys, String node, String mode, String id, String name) throws IOException {
        node(dev.getParent().resolve(node), mode);
        Path device = Files.createDirectories(sys.resolve("hidraw").resolve(node).resolve("device"));
        Files.write(device.resolve("uevent"), Arrays.asList("DRIVER=hid-generic", "HID_ID=" + id, "HID_NAME=" + name,
                "HID_PHYS=", "MODALIAS=hid:b0005g0001v0000057Ep00000306"), StandardCharsets.UTF_8);
    }

    private static void event(Path dev, Path sys, String node, String mode, String name) throws IOException {
        node(dev.resolve(node), mode);
        Path device = Files.createDirectories(sys.resolve("input").resolve(node).resolve("device"));
        Files.write(device.resolve("name"), Arrays.asList(name), StandardCharsets.UTF_8);
    }

    private static void node(Path file, String mode) throws IOException {
        Files.createFile(file);
        Files.setPosixFilePermissions(file, PosixFilePermissions.fromString(mode));
    }

    /** Lets another user walk the fixture (the temporary directory is owner-only). */
    private static void openUp(Path root) throws IOException {
        try (java.util.stream.Stream<Path> all = Files.walk(root)) {
            for (Path path : (Iterable<Path>) all::iterator) {
                if (Files.isDirectory(path)) {
                    Files.setPosixFilePermissions(path, PosixFilePermissions.fromString("rwxr-xr-x"));
                }
            }
        }
    }

    /**
     * A copy of these classes in a class path under {@code into}, which the other user can read:
     * the build tree may lie in a folder that only its owner can enter, as {@code /root} is.
     */
    private static String readableClassPath(Path into, Class<?>... types) throws Exception {
        Path classes = Files.createDirectories(into.resolve("classes"));
        for (Class<?> type : types) {
            Path location = Paths.get(type.getProtectionDomain().getCodeSource().getLocation().toURI());
            String packagePath = type.getPackageName().replace('.', File.separatorChar);
            Path target = Files.createDirectories(classes.resolve(packagePath));
            try (DirectoryStream<Path> files = Files.newDirectoryStream(location.resolve(packagePath),
                    type.getSimpleName() + "{.class,$*.class}")) {
                for (Path file : files) {
                    Files.copy(file, target.resolve(file.getFileName().toString()));
                }
            }
        }
        return classes.toString();
    }

    /** The report as a user that owns none of the fixture: nobody when running as root. */
    private static List<String> reportAsAnotherUser(Path dev, Path sys) throws Exception {
        if (!System.getProperty("user.name").equals("root")) {
            return DeviceNodeReport.lines(dev, sys);
        }
        assumeTrue(new File("/usr/bin/setpriv").canExecute(), "setpriv (util-linux) is needed to drop root");
        String classPath = readableClassPath(dev.getParent(), DeviceNodeReportProbe.class, DeviceNodeReport.class);
        openUp(dev.getParent());
        List<String> command = new ArrayList<>(Arrays.asList("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                Paths.get(System.getProperty("java.home"), "bin", "java").toString(), "-Djava.io.tmpdir=" + dev.getParent(),
                "-cp", classPath, DeviceNodeReportProbe.class.getName(), dev.toString(), sys.toString()));
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, process.waitFor(), output);
        return Arrays.asList(output.split("\n"));
    }
}
