package herd.input;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A stand-in for herdinput's remote functions, as their contract describes them: remotes
 * listed by path, records handed to a blocked read one per report, a remote that leaves or is
 * closed ending its read with READ_GONE, a watcher whose wait ends on a word or on watchStop.
 * It writes down every call that changes a remote, and any call on a freed handle.
 */
final class FakeRemotes implements RemoteCalls {
    private static final byte[] GONE = new byte[0];

    private final AtomicLong nextHandle = new AtomicLong(1);
    private final Map<Long, Remote> handles = new ConcurrentHashMap<>();
    private final List<String> log = Collections.synchronizedList(new ArrayList<>());
    private final List<String> misuse = Collections.synchronizedList(new ArrayList<>());
    private final BlockingQueue<Integer> watchWords = new LinkedBlockingQueue<>();
    private volatile List<String> present = Collections.emptyList();
    private volatile boolean canWatch = true;
    private volatile boolean watchStopped;
    private final AtomicLong lists = new AtomicLong();

    /** One open handle. */
    private static final class Remote {
        final String path;
        final BlockingQueue<byte[]> reports = new LinkedBlockingQueue<>();
        volatile boolean closed;
        volatile boolean released;

        Remote(String path) {
            this.path = path;
        }
    }

    void present(String... paths) {
        present = Arrays.asList(paths);
    }

    void withoutWatch() {
        canWatch = false;
    }

    /** Says the devices may have changed, as the system's word does. */
    void devicesChanged() {
        watchWords.add(1);
    }

    /** Hands a report's record to the open handle of the path. */
    void report(String path, RecordFixture record) {
        ByteBuffer copy = ByteBuffer.allocate(NativeRemotes.RECORD_SIZE);
        record.copyInto(copy);
        handleOf(path).reports.add(copy.array());
    }

    /** The remote leaves: its read ends with READ_GONE, and it is listed no more. */
    void unplug(String path) {
        List<String> left = new ArrayList<>(present);
        left.remove(path);
        present = left;
        handleOf(path).reports.add(GONE);
    }

    List<String> log() {
        synchronized (log) {
            return new ArrayList<>(log);
        }
    }

    List<String> misuse() {
        synchronized (misuse) {
            return new ArrayList<>(misuse);
        }
    }

    long lists() {
        return lists.get();
    }

    /** Whether the system's watch has ended, or there was none. */
    boolean watchStopped() {
        return watchStopped || !canWatch;
    }

    private Remote handleOf(String path) {
        for (Remote remote : handles.values()) {
            if (remote.path.equals(path) && !remote.closed) {
                return remote;
            }
        }
        throw new AssertionError(path + " is not open");
    }

    private Remote live(long handle, String call) {
        Remote remote = handles.get(handle);
        if (remote == null || remote.released) {
            misuse.add(call + " on a freed handle");
        }
        return remote;
    }

    @Override
    public String[] list() {
        lists.incrementAndGet();
        return present.toArray(new String[0]);
    }

    @Override
    public long open(String path) {
        if (!present.contains(path)) {
            return 0;
        }
        for (Remote remote : handles.values()) {
            if (remote.path.equals(path) && !remote.released) {
                return 0;
            }
        }
        long handle = nextHandle.getAndIncrement();
        handles.put(handle, new Remote(path));
        log.add("open " + path);
        return handle;
    }

    @Override
    public int read(long handle, ByteBuffer record, long timeoutNanos) {
        Remote remote = live(handle, "read");
        if (remote == null || remote.closed) {
            return NativeRemotes.READ_GONE;
        }
        byte[] next;
        try {
            next = remote.reports.poll(timeoutNanos, TimeUnit.NANOSECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return NativeRemotes.READ_NOTHING;
        }
        if (next == null) {
            return NativeRemotes.READ_NOTHING;
        }
        if (next == GONE || remote.closed) {
            remote.closed = true;
            return NativeRemotes.READ_GONE;
        }
        for (int i = 0; i < next.length; i++) {
            record.put(i, next[i]);
        }
        return NativeRemotes.READ_STATE;
    }

    @Override
    public boolean setLeds(long handle, int leds) {
        Remote remote = live(handle, "setLeds");
        log.add("leds " + leds + " " + (remote != null ? remote.path : "?"));
        return true;
    }

    @Override
    public boolean setRumble(long handle, boolean on) {
        live(handle, "setRumble");
        log.add("rumble " + on);
        return true;
    }

    @Override
    public void close(long handle) {
        Remote remote = live(handle, "close");
        if (remote != null) {
            remote.closed = true;
            remote.reports.add(GONE);
        }
        log.add("close");
    }

    @Override
    public void release(long handle) {
        Remote remote = live(handle, "release");
        if (remote != null) {
            if (!remote.closed) {
                misuse.add("release of an open handle");
            }
            remote.released = true;
        }
        log.add("release");
    }

    @Override
    public long watchStart() {
        return canWatch ? 77 : 0;
    }

    @Override
    public int watch(long watcher, long timeoutNanos) {
        if (watchStopped) {
            misuse.add("watch after watchStop");
            return -1;
        }
        try {
            return watchWords.poll(timeoutNanos, TimeUnit.NANOSECONDS) != null ? 1 : 0;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 0;
        }
    }

    @Override
    public void watchStop(long watcher) {
        if (watchStopped) {
            misuse.add("watchStop twice");
        }
        watchStopped = true;
        log.add("watchStop");
    }
}
