import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Run in a JVM of its own by {@link BundledLibraryTest}: loads the handset classes, then prints
 * one line "mapped PATH" per handset library file that the process has mapped, as the kernel
 * lists them. With the argument {@code --wait-for FILE} it first creates FILE.ready and waits
 * until FILE exists, so that several JVMs load at the same moment.
 */
public final class BundledLibraryProbe {
    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length == 2 && args[0].equals("--wait-for")) {
            Path go = Paths.get(args[1]);
            Files.createFile(Paths.get(args[1] + "." + ProcessHandle.current().pid() + ".ready"));
            while (!Files.exists(go)) {
                Thread.sleep(1);
            }
        }
        gesture.Handset.disconnect();
        gesture.Handset2.disconnect();
        Files.readAllLines(Paths.get("/proc/self/maps"), StandardCharsets.UTF_8).stream()
                .map(line -> line.replaceFirst("^\\S+\\s+\\S+\\s+\\S+\\s+\\S+\\s+\\S+\\s*", ""))
                .filter(path -> path.matches(".*/libgesture_Handset2?\\.so"))
                .distinct()
                .forEach(path -> System.out.println("mapped " + path));
    }
}
