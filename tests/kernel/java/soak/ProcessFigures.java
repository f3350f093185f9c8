import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/** This process's open descriptors (all, and those on device nodes) and resident memory. */
final class ProcessFigures {
    /** Resident memory may move by this much after warm-up: the JVM's own heap and code. */
    static final long RESIDENT_SLACK_KIB = 8 * 1024;

    final int descriptors;
    final int deviceDescriptors;
    final long residentKiB;

    private ProcessFigures(int descriptors, int deviceDescriptors, long residentKiB) {
        this.descriptors = descriptors;
        this.deviceDescriptors = deviceDescriptors;
        this.residentKiB = residentKiB;
    }

    static ProcessFigures now() throws IOException {
        int all = 0;
        int devices = 0;
        try (DirectoryStream<Path> fds = Files.newDirectoryStream(Paths.get("/proc/self/fd"))) {
            for (Path fd : fds) {
                all++;
                try {
                    String target = Files.readSymbolicLink(fd).toString();
                    if (target.startsWith("/dev/hidraw") || target.startsWith("/dev/input/")) {
                        devices++;
                    }
                } catch (IOException gone) {
                    // the descriptor of the listing itself, closed by now
                }
            }
        }
        long resident = 0;
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                resident = Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        return new ProcessFigures(all, devices, resident);
    }
}
