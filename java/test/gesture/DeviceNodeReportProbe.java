package gesture;

import java.nio.file.Paths;

/** Run by {@link DeviceNodeReportTest} as another user: prints the report over a fixture. */
public final class DeviceNodeReportProbe {
    public static void main(String[] args) {
        DeviceNodeReport.lines(Paths.get(args[0]), Paths.get(args[1])).forEach(System.out::println);
    }
}
