package gesture;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/**
 * On Linux, under herd.debug: which device nodes the libraries would open exist, and which of
 * them this user cannot open, with the fix. The handset libraries open /dev/hidraw* for
 * reading and writing, herdbridge opens /dev/input/event* for reading. Nothing is opened here:
 * the check asks the kernel for access as the open would (access(2)), which also honours the
 * access lists that udev's uaccess tag sets.
 */
final class DeviceNodeReport {
    private static final String WII_REMOTE_VENDOR = "0000057E";
    private static final String[] WII_REMOTE_PRODUCTS = {"00000306", "00000330"};
    private static boolean printed;

    private DeviceNodeReport() {
    }

    /** Prints the report once per JVM, on Linux under herd.debug. */
    static synchronized void printOnce() {
        if (printed || !LoaderLog.enabled()
                || !System.getProperty("os.name", "").toLowerCase(Locale.ROOT).startsWith("linux")) {
            return;
        }
        printed = true;
        for (String line : lines(Paths.get("/dev"), Paths.get("/sys/class"))) {
            LoaderLog.say(line);
        }
    }

    /** The report's lines over a device directory and a sysfs class directory. */
    static List<String> lines(Path dev, Path sysClass) {
        List<String> lines = new ArrayList<>();
        List<Path> hidraw = nodes(dev, "hidraw*");
        if (hidraw.isEmpty()) {
            lines.add("no " + dev.resolve("hidraw*") + " nodes: no HID device is connected (or the hidraw driver is not loaded)");
        }
        for (Path node : hidraw) {
            lines.add(hidrawLine(node, sysClass.resolve("hidraw").resolve(node.getFileName()).resolve("device/uevent")));
        }
        List<Path> events = nodes(dev.resolve("input"), "event*");
        if (events.isEmpty()) {
            lines.add("no " + dev.resolve("input/event*") + " nodes: no input device (or the evdev driver is not loaded)");
        }
        for (Path node : events) {
            String name = firstLine(sysClass.resolve("input").resolve(node.getFileName()).resolve("device/name"));
            lines.add(eventLine(node, name));
        }
        return lines;
    }

    private static String hidrawLine(Path node, Path uevent) {
        String id = "";
        String name = "";
        for (String line : readLines(uevent)) {
            if (line.startsWith("HID_ID=")) {
                id = line.substring("HID_ID=".length());
            } else if (line.startsWith("HID_NAME=")) {
                name = line.substring("HID_NAME=".length());
            }
        }
        boolean wiiRemote = isWiiRemote(id);
        String what = node + " (" + (name.isEmpty() ? "unnamed" : name) + (id.isEmpty() ? "" : ", HID " + id)
                + (wiiRemote ? ", a Wii Remote" : "") + ")";
        if (Files.isReadable(node) && Files.isWritable(node)) {
            return what + ": this user can open it for reading and writing";
        }
        return what + ": this user cannot open it for reading and writing"
                + (wiiRemote ? "; fix: install the udev rules (sudo udev/install-rules) and reconnect the remote"
                        : " (not a Wii Remote, so the handset libraries do not need it)");
    }

    private static String eventLine(Path node, String name) {
        String what = node + " (" + (name.isEmpty() ? "unnamed" : name) + ")";
        if (Files.isReadable(node)) {
            return what + ": this user can open it for reading";
        }
        return what + ": this user cannot open it for reading; fix: join the input group"
                + " (sudo usermod -aG input $USER) and log in again";
    }

    /** HID_ID is bus:vendor:product in hexadecimal, for example 0005:0000057E:00000306. */
    static boolean isWiiRemote(String hidId) {
        String[] parts = hidId.toUpperCase(Locale.ROOT).split(":");
        if (parts.length != 3 || !parts[1].equals(WII_REMOTE_VENDOR)) {
            return false;
        }
        for (String product : WII_REMOTE_PRODUCTS) {
            if (parts[2].equals(product)) {
                return true;
            }
        }
        return false;
    }

    /** The directory's entries matching the pattern, in numeric order (hidraw2 before hidraw10). */
    private static List<Path> nodes(Path directory, String pattern) {
        List<Path> found = new ArrayList<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory, pattern)) {
            entries.forEach(found::add);
        } catch (IOException noSuchDirectory) {
            return found;
        }
        Collections.sort(found, (a, b) -> {
            String left = a.getFileName().toString();
            String right = b.getFileName().toString();
            return left.length() != right.length() ? left.length() - right.length() : left.compareTo(right);
        });
        return found;
    }

    private static List<String> readLines(Path file) {
        try {
            return Files.readAllLines(file, StandardCharsets.UTF_8);
        } catch (IOException unreadable) {
            return Collections.emptyList();
        }
    }

    private static String firstLine(Path file) {
        List<String> lines = readLines(file);
        return lines.isEmpty() ? "" : lines.get(0).trim();
    }
}
