import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.management.ObjectName;

/**
 * This process's open descriptors (all, and those on device nodes), its resident anonymous memory, and
 * the memory the JVM itself has committed as its native memory tracking counts it (heap,
 * code, compiler, threads, its own mallocs; -1 without -XX:NativeMemoryTracking). Resident
 * memory that grows beyond what the JVM committed is memory the JVM does not account for:
 * the native libraries' among it.
 */
final class ProcessFigures {
    /**
     * Resident memory may grow by this much in the second half of a run beyond the JVM's own:
     * under emulation the JIT compiler warms up for minutes, and the memory its work leaves
     * with the C library is not the JVM's committed memory.
     */
    static final long RESIDENT_SLACK_KIB = 4 * 1024;
    private static final Pattern TOTAL = Pattern.compile("Total: reserved=(\\d+)KB, committed=(\\d+)KB");

    final int descriptors;
    final int deviceDescriptors;
    final String devicesOpen;
    final long residentKiB;
    final long jvmCommittedKiB;

    private ProcessFigures(int descriptors, List<String> devices, long residentKiB, long jvmCommittedKiB) {
        this.descriptors = descriptors;
        this.deviceDescriptors = devices.size();
        this.devicesOpen = String.join(" ", devices);
        this.residentKiB = residentKiB;
        this.jvmCommittedKiB = jvmCommittedKiB;
    }

    /** Resident growth since earlier that the JVM's own committed memory does not explain. */
    long unaccountedGrowthKiB(ProcessFigures earlier) {
        long jvm = jvmCommittedKiB < 0 || earlier.jvmCommittedKiB < 0 ? 0 : jvmCommittedKiB - earlier.jvmCommittedKiB;
        return residentKiB - earlier.residentKiB - Math.max(jvm, 0);
    }

    private static long jvmCommitted() {
        try {
            Object summary = ManagementFactory.getPlatformMBeanServer().invoke(
                    new ObjectName("com.sun.management:type=DiagnosticCommand"), "vmNativeMemory",
                    new Object[] {new String[] {"summary"}}, new String[] {String[].class.getName()});
            Matcher total = TOTAL.matcher(String.valueOf(summary));
            return total.find() ? Long.parseLong(total.group(2)) : -1;
        } catch (javax.management.JMException e) {
            return -1;
        }
    }

    static ProcessFigures now() throws IOException {
        int all = 0;
        List<String> devices = new ArrayList<>();
        try (DirectoryStream<Path> fds = Files.newDirectoryStream(Paths.get("/proc/self/fd"))) {
            for (Path fd : fds) {
                all++;
                try {
                    String target = Files.readSymbolicLink(fd).toString();
                    if (target.startsWith("/dev/hidraw") || target.startsWith("/dev/input/")) {
                        devices.add(target);
                    }
                } catch (IOException gone) {
                    // the descriptor of the listing itself, closed by now
                }
            }
        }
        // Anonymous memory only: the pages of mapped files (the JVM's own code among them) come
        // in as more of them is run, and a leak cannot hide among them.
        long resident = 0;
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
            if (line.startsWith("RssAnon:")) {
                resident = Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        return new ProcessFigures(all, devices, resident, jvmCommitted());
    }
}
