import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Run in a JVM of its own by {@link BundledLibraryTest}: loads the handset classes, then prints
 * one line per extraction directory in java.io.tmpdir: its permissions and its files.
 */
public final class BundledLibraryProbe {
    public static void main(String[] args) throws IOException {
        gesture.Handset.disconnect();
        gesture.Handset2.disconnect();
        Path tmp = Paths.get(System.getProperty("java.io.tmpdir"));
        try (DirectoryStream<Path> dirs = Files.newDirectoryStream(tmp, "herd-natives-*")) {
            for (Path dir : dirs) {
                List<String> names = new ArrayList<>();
                try (DirectoryStream<Path> files = Files.newDirectoryStream(dir)) {
                    files.forEach(file -> names.add(file.getFileName().toString()));
                }
                Collections.sort(names);
                System.out.println("extracted " + PosixFilePermissions.toString(Files.getPosixFilePermissions(dir))
                        + " " + String.join(",", names));
            }
        }
    }
}
