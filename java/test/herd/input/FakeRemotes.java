package herd.input;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.ArrayDeque;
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
 * listed by path, each open one's mailbox holding the newest records (at most
 * {@link NativeRemotes#MAILBOX_RECORDS} of them, numbered by their own sequence), takes that
 * wait for a record or the end, a remote that leaves or is closed ending every wait with
 * READ_GONE once its records are taken, a watcher whose wait ends on a word, its time-out, or
 * watchWake (which ends every later wait too, and does nothing once the watch is stopped). It
 * writes down every call that changes a remote, the names of the reading threads, and any call
 * on a freed handle.
 */
final class FakeRemotes implements RemoteCalls {
    /** Put among the words by watchWake, so that the wait under way ends. */
    private static final int WAKE_WORD = -1;
    private final AtomicLong nextHandle = new AtomicLong(1);
    private final Map<Long, Remote> handles = new ConcurrentHashMap<>();
    private final List<String> log = Collections.synchronizedList(new ArrayList<>());
    private final List<String> misuse = Collections.synchronizedList(new ArrayList<>());
    private final BlockingQueue<Integer> watchWords = new LinkedBlockingQueue<>();
    private volatile List<String> present = Collections.emptyList();
    private volatile boolean canWatch = true;
    private volatile boolean watchStopped;
    private volatile boolean watchWoken;
    /** What ended each wait of the watch: "word", "time-out" or "woken". */
    private final List<String> watchEnds = Collections.synchronizedList(new ArrayList<>());
    private final AtomicLong lists = new AtomicLong();

    /** One open handle and its mailbox. */
    private static final class Remote {
        final String path;
        final ArrayDeque<byte[]> records = new ArrayDeque<>();
        volatile boolean closed;
        volatile boolean released;
        boolean gone;

        Remote(String path) {
            this.path = path;
        }

        synchronized void publish(byte[] record) {
            records.addLast(record);
            words.putLong(NativeRemotes.AT_WORD_NEWEST, sequenceOf(record));
            if (records.size() > NativeRemotes.MAILBOX_RECORDS) {
                records.removeFirst();
            }
            notifyAll();
        }

        int wakes;
        final ByteBuffer words = ByteBuffer.allocateDirect(16).order(ByteOrder.nativeOrder());

        synchronized void wake() {
            wakes++;
            notifyAll();
        }

        synchronized void end() {
            gone = true;
            closed = true;
            words.putLong(NativeRemotes.AT_WORD_GONE, 1);
            notifyAll();
        }

        /** The records after a sequence, waiting up to the time given for one; null once gone and none is left. */
        synchronized List<byte[]> after(long sequence, long timeoutNanos) throws InterruptedException {
            long deadline = System.nanoTime() + timeoutNanos;
            int woken = wakes;
            for (;;) {
                List<byte[]> newer = new ArrayList<>();
                for (byte[] record : records) {
                    if (sequenceOf(record) > sequence) {
                        newer.add(record);
                    }
                }
                long left = deadline - System.nanoTime();
                if (!newer.isEmpty() || (!gone && (left <= 0 || wakes != woken))) {
                    return newer;
                }
                if (gone) {
                    return null;
                }
                TimeUnit.NANOSECONDS.timedWait(this, left);
            }
        }
    }

    private static long sequenceOf(byte[] record) {
        return ByteBuffer.wrap(record).order(ByteOrder.nativeOrder()).getLong(NativeRemotes.AT_SEQUENCE);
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
        handleOf(path).publish(copy.array());
    }

    /** The remote leaves: its read ends with READ_GONE, and it is listed no more. */
    void unplug(String path) {
        List<String> left = new ArrayList<>(present);
        left.remove(path);
        present = left;
        handleOf(path).end();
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

    List<String> watchEnds() {
        synchronized (watchEnds) {
            return new ArrayList<>(watchEnds);
        }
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
    public long open(String path, String threadName) {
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
        log.add("open " + path + " as " + threadName);
        return handle;
    }

    @Override
    public int latest(long handle, ByteBuffer record, long knownSequence, long timeoutNanos) {
        Remote remote = live(handle, "latest");
        if (remote == null) {
            return NativeRemotes.READ_GONE;
        }
        List<byte[]> newer = newer(remote, "latest", knownSequence, timeoutNanos);
        if (newer == null) {
            return NativeRemotes.READ_GONE;
        }
        if (newer.isEmpty()) {
            return NativeRemotes.READ_NOTHING;
        }
        copy(newer.get(newer.size() - 1), record, 0);
        return NativeRemotes.READ_STATE;
    }

    @Override
    public int take(long handle, ByteBuffer batch, long afterSequence, long timeoutNanos) {
        Remote remote = live(handle, "take");
        if (remote == null) {
            return NativeRemotes.READ_GONE;
        }
        List<byte[]> newer = newer(remote, "take", afterSequence, timeoutNanos);
        if (newer == null) {
            return NativeRemotes.READ_GONE;
        }
        int room = batch == null ? 0 : batch.capacity() / NativeRemotes.RECORD_SIZE;
        for (int i = 0; i < newer.size() && i < room; i++) {
            copy(newer.get(i), batch, i * NativeRemotes.RECORD_SIZE);
        }
        return newer.size();
    }

    /**
     * The records after sequence, waiting as the native calls do; none for an interrupted wait,
     * which the native calls cannot have; null once the remote has gone and none is left.
     */
    private List<byte[]> newer(Remote remote, String call, long sequence, long timeoutNanos) {
        try {
            return remote.after(sequence, timeoutNanos);
        } catch (InterruptedException e) {
            misuse.add("a " + call + " was interrupted: the native one cannot be");
            Thread.currentThread().interrupt();
            return Collections.emptyList();
        }
    }

    private static void copy(byte[] record, ByteBuffer into, int at) {
        for (int i = 0; i < record.length; i++) {
            into.put(at + i, record[i]);
        }
    }

    @Override
    public ByteBuffer words(long handle) {
        Remote remote = live(handle, "words");
        return remote != null ? remote.words : null;
    }

    @Override
    public void wake(long handle) {
        Remote remote = live(handle, "wake");
        if (remote != null) {
            remote.wake();
        }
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
            remote.end();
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
            Integer word = watchWoken ? Integer.valueOf(WAKE_WORD) : watchWords.poll(timeoutNanos, TimeUnit.NANOSECONDS);
            String end = word == null ? "time-out" : word == WAKE_WORD ? "woken" : "word";
            watchEnds.add(end);
            return word == null ? 0 : word == WAKE_WORD ? -1 : 1;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 0;
        }
    }

    @Override
    public void watchWake(long watcher) {
        if (watchStopped) {
            return;
        }
        watchWoken = true;
        watchWords.add(WAKE_WORD);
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
