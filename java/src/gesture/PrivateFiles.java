package gesture;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;

/**
 * Directories and files that only the current user may change. On POSIX they are created
 * owner-only (rwx------); a directory found there already is used only when it is a real
 * directory (not a link) owned by this user that no one else may write. On Windows the user's
 * temporary directory is private to that user, and the default permissions are kept.
 */
final class PrivateFiles {
    private static final boolean POSIX = FileSystems.getDefault().supportedFileAttributeViews().contains("posix");

    private PrivateFiles() {
    }

    /** The directory, created when absent; fails when it exists but is not this user's alone. */
    static Path directory(Path directory) throws IOException {
        try {
            if (POSIX) {
                Files.createDirectory(directory, ownerOnly());
            } else {
                Files.createDirectory(directory);
            }
        } catch (FileAlreadyExistsException exists) {
            checkOwnedByThisUser(directory);
        }
        return directory;
    }

    /** A fresh directory with an unpredictable name. */
    static Path freshDirectory(Path parent, String prefix) throws IOException {
        return POSIX ? Files.createTempDirectory(parent, prefix, ownerOnly()) : Files.createTempDirectory(parent, prefix);
    }

    /** A new empty file with an unpredictable name, readable and executable by its owner. */
    static Path createFile(Path directory, String prefix, String suffix) throws IOException {
        return POSIX ? Files.createTempFile(directory, prefix, suffix, ownerOnly())
                : Files.createTempFile(directory, prefix, suffix);
    }

    private static void checkOwnedByThisUser(Path directory) throws IOException {
        if (!POSIX) {
            if (!Files.isDirectory(directory, LinkOption.NOFOLLOW_LINKS)) {
                throw new IOException(directory + " is not a directory");
            }
            return;
        }
        PosixFileAttributes attributes =
                Files.readAttributes(directory, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        UserPrincipal me = directory.getFileSystem().getUserPrincipalLookupService()
                .lookupPrincipalByName(System.getProperty("user.name"));
        if (!attributes.isDirectory()) {
            throw new IOException(directory + " is not a directory");
        }
        if (!attributes.owner().equals(me)) {
            throw new IOException(directory + " belongs to " + attributes.owner().getName() + ", not to " + me.getName());
        }
        if (attributes.permissions().contains(PosixFilePermission.GROUP_WRITE)
                || attributes.permissions().contains(PosixFilePermission.OTHERS_WRITE)) {
            throw new IOException(directory + " may be written by other users");
        }
    }

    private static FileAttribute<?> ownerOnly() {
        return PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------"));
    }
}
