package herd.input;

/**
 * A Wii Remote the system lists, as {@link WiiRemote#list()} and {@link RemoteWatcher} find it:
 * an immutable value, equal to another of the same device path.
 */
public final class FoundRemote {
    private final String path;

    FoundRemote(String path) {
        this.path = path;
    }

    /**
     * The system's path of the remote's device, for example {@code /dev/hidraw3} on Linux.
     * The system may give the path to another remote once this one has gone.
     *
     * @return the path
     */
    public String path() {
        return path;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof FoundRemote && path.equals(((FoundRemote) other).path);
    }

    @Override
    public int hashCode() {
        return path.hashCode();
    }

    /**
     * The path.
     *
     * @return the path
     */
    @Override
    public String toString() {
        return path;
    }
}
