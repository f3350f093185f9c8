package gesture;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The sweep that removes what earlier JVMs left on Windows, over a fixture tree: other versions'
 * directories and old partial files go; the current copies, a partial file being written now
 * and whatever is not named like ours stay.
 */
class StaleCopiesTest {
    @TempDir
    Path tmp;

    @Test
    void removesOtherVersionsAndOldPartialFilesOnly() throws IOException {
        Path root = Files.createDirectory(tmp.resolve("herd-input-user"));
        file(root, "0.9.0/windows-x86/gesture_Handset.dll", 0);
        file(root, "0.9.0/windows-x64/herdbridge.dll", 0);
        file(root, "1.1.0-rc.1/windows-x64/herdbridge.dll", 0);
        file(root, "1.0.0/windows-x86/gesture_Handset.dll", 0);
        file(root, "1.0.0/windows-x86/gesture_Handset.dll.123.tmp", 10);
        file(root, "1.0.0/windows-x64/herdbridge.dll.456.tmp", 0);
        file(root, "1.0.0/windows-x64/herdbridge.dll.789.tmp", 10);
        file(root, "settings/keep.txt", 10);
        file(root, "notes.txt", 10);

        StaleCopies.sweepRoot(root, "1.0.0");

        assertEquals(Arrays.asList("1.0.0", "1.0.0/windows-x64", "1.0.0/windows-x64/herdbridge.dll.456.tmp",
                "1.0.0/windows-x86", "1.0.0/windows-x86/gesture_Handset.dll", "notes.txt", "settings",
                "settings/keep.txt"), tree(root));
    }

    @Test
    void removesTheFormerPrivateDirectoriesOfEarlierJvms() throws IOException {
        file(tmp, "herd-natives-123/herdbridge.dll", 10);
        file(tmp, "herd-natives-456/gesture_Handset.dll", 10);
        file(tmp, "other-app/herd-natives-789", 10);

        StaleCopies.sweepPrivateDirectories(tmp);

        assertEquals(Arrays.asList("other-app", "other-app/herd-natives-789"), tree(tmp));
    }

    /** A file with content; one whose age is 0 minutes was written just now. */
    private static void file(Path root, String relative, int ageMinutes) throws IOException {
        Path file = root.resolve(relative);
        Files.createDirectories(file.getParent());
        Files.write(file, new byte[] {1, 2, 3});
        Files.setLastModifiedTime(file,
                FileTime.fromMillis(System.currentTimeMillis() - TimeUnit.MINUTES.toMillis(ageMinutes)));
    }

    private static List<String> tree(Path root) throws IOException {
        try (Stream<Path> all = Files.walk(root)) {
            return all.filter(path -> !path.equals(root)).map(path -> root.relativize(path).toString()).sorted()
                    .collect(Collectors.toList());
        }
    }
}
