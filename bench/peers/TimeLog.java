import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.FileChannel;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;

/**
 * Arrival times of a run, each with a small code, kept in memory while the run goes and
 * written afterwards as little-endian pairs of 64-bit integers (time in ns, code), the format
 * of the native programs' time logs.
 */
final class TimeLog {
    private final long[] entries;
    private int size;

    TimeLog(int expected) {
        entries = new long[expected * 2];
    }

    void add(long timeNs, long code) {
        if (size * 2 < entries.length) {
            entries[size * 2] = timeNs;
            entries[size * 2 + 1] = code;
            size++;
        }
    }

    int size() {
        return size;
    }

    void write(String path) throws IOException {
        ByteBuffer bytes = ByteBuffer.allocate(size * 16).order(ByteOrder.LITTLE_ENDIAN);
        bytes.asLongBuffer().put(entries, 0, size * 2);
        try (FileChannel file = FileChannel.open(Paths.get(path), StandardOpenOption.CREATE,
                StandardOpenOption.WRITE, StandardOpenOption.TRUNCATE_EXISTING)) {
            while (bytes.hasRemaining()) {
                file.write(bytes);
            }
        }
    }
}
