package gesture;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;

/**
 * One native library of the jar and its copy in an extraction directory. A copy that is there
 * already is reused when its SHA-256 hash equals the jar's; otherwise the library is written
 * to a temporary file beside it and given its name in one step, so that a JVM starting at the
 * same moment sees either no file or a whole one, never a file being written.
 */
final class ExtractedCopy {
    private final String platform;
    private final String fileName;
    private final byte[] content;
    private final byte[] hash;

    ExtractedCopy(String platform, String fileName, InputStream bundled) throws IOException {
        this.platform = platform;
        this.fileName = fileName;
        this.content = readAll(bundled);
        this.hash = sha256(content);
    }

    /** The jar's directory of natives the copy comes from, for example "linux-x64". */
    String platform() {
        return platform;
    }

    String fileName() {
        return fileName;
    }

    /** True when the directory holds a regular file of this name with the jar's content. */
    boolean isIn(Path directory) throws IOException {
        Path copy = directory.resolve(fileName);
        if (!Files.isRegularFile(copy, LinkOption.NOFOLLOW_LINKS) || Files.size(copy) != content.length) {
            return false;
        }
        return Arrays.equals(hash, sha256(Files.readAllBytes(copy)));
    }

    /**
     * Writes the copy into the directory unless an identical one is there.
     *
     * @return true when a copy was written, false when the one there was reused
     */
    boolean placeIn(Path directory) throws IOException {
        if (isIn(directory)) {
            return false;
        }
        Path partial = PrivateFiles.createFile(directory, fileName + ".", ".tmp");
        try {
            Files.write(partial, content);
            publish(partial, directory.resolve(fileName));
        } finally {
            Files.deleteIfExists(partial);
        }
        return true;
    }

    /**
     * Gives the written file its name. A link never replaces a file, so a copy that another JVM
     * placed a moment ago (and may have loaded) stays; only a copy with other content is
     * replaced, by a rename.
     */
    private void publish(Path partial, Path copy) throws IOException {
        try {
            Files.createLink(copy, partial);
            return;
        } catch (FileAlreadyExistsException placedMeanwhile) {
            if (isIn(copy.getParent())) {
                return;
            }
        } catch (IOException | UnsupportedOperationException noLinksHere) {
            // A file system without hard links: renaming is the one way.
        }
        try {
            Files.move(partial, copy, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException refused) {
            // On Windows a DLL that another JVM has loaded cannot be replaced; its copy may
            // still be the right one, written by that JVM a moment ago.
            if (!isIn(copy.getParent())) {
                throw refused;
            }
        }
    }

    private static byte[] readAll(InputStream bundled) throws IOException {
        try (InputStream in = bundled) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buffer = new byte[65536];
            for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) {
                out.write(buffer, 0, n);
            }
            return out.toByteArray();
        }
    }

    private static byte[] sha256(byte[] bytes) {
        try {
            return MessageDigest.getInstance("SHA-256").digest(bytes);
        } catch (NoSuchAlgorithmException everyJvmHasIt) {
            throw new IllegalStateException(everyJvmHasIt);
        }
    }
}
