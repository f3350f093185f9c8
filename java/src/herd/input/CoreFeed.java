package herd.input;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.ReentrantLock;
import java.util.concurrent.locks.ReentrantReadWriteLock;
import java.util.function.LongConsumer;

/**
 * A remote read by herdinput's own thread: {@link #newest()} asks the mailbox for a record newer
 * than the one it decoded last (a state is made only when one came), waits happen natively
 * (a waiter's call brings the newest record with it), and the listeners' thread takes the
 * records in batches.
 */
final class CoreFeed implements RemoteFeed {
    /** A native wait lasts at most this long, so that an interrupt is seen between two. */
    private static final long WAIT_SLICE_NANOS = TimeUnit.MILLISECONDS.toNanos(50);
    private static final int BATCH_RECORDS = 64;

    private final RemoteCalls calls;
    private final long handle;
    /** Calls hold it shared, the handle's release alone: no call reaches a freed handle. */
    private final ReentrantReadWriteLock calling = new ReentrantReadWriteLock();
    private final ByteBuffer record = direct(1);
    private final RemoteRecords.Reader recordReader = new RemoteRecords.Reader(record);
    /** The waiters of awaitOther take turns at their own buffer. */
    private final ReentrantLock waiting = new ReentrantLock();
    private final ByteBuffer awaitRecord = direct(1);
    private final RemoteRecords.Reader awaitReader = new RemoteRecords.Reader(awaitRecord);
    private final ByteBuffer batch = direct(BATCH_RECORDS);
    private final RemoteRecords.Reader batchReader = new RemoteRecords.Reader(batch);
    /** The mailbox's words: nothing new when they show the sequence decoded last. */
    private final ByteBuffer words;
    private volatile RemoteState newest = RemoteState.beforeAnyReport();
    private volatile boolean gone;
    private boolean released;

    CoreFeed(RemoteCalls calls, long handle) {
        this.calls = calls;
        this.handle = handle;
        ByteBuffer mapped = calls.words(handle);
        words = mapped != null ? mapped.order(ByteOrder.nativeOrder()) : null;
    }

    private static ByteBuffer direct(int records) {
        return ByteBuffer.allocateDirect(records * NativeRemotes.RECORD_SIZE).order(ByteOrder.nativeOrder());
    }

    @Override
    public RemoteState newest() {
        RemoteState known = newest;
        if (gone || (words != null && words.getLong(NativeRemotes.AT_WORD_NEWEST) == known.sequence()
                && words.getLong(NativeRemotes.AT_WORD_GONE) == 0)) {
            return known;
        }
        synchronized (record) {
            int result = latest(record, newest.sequence(), 0);
            if (result == NativeRemotes.READ_STATE) {
                newest = recordReader.decode(0);
            } else if (result == NativeRemotes.READ_GONE) {
                markGone();
            }
            return newest;
        }
    }

    private int latest(ByteBuffer into, long known, long timeoutNanos) {
        calling.readLock().lock();
        try {
            return released ? NativeRemotes.READ_GONE : calls.latest(handle, into, known, timeoutNanos);
        } finally {
            calling.readLock().unlock();
        }
    }

    private int take(ByteBuffer into, long after, long timeoutNanos) {
        calling.readLock().lock();
        try {
            return released ? NativeRemotes.READ_GONE : calls.take(handle, into, after, timeoutNanos);
        } finally {
            calling.readLock().unlock();
        }
    }

    private void markGone() {
        synchronized (record) {
            if (!gone) {
                newest = newest.disconnected(System.nanoTime());
                gone = true;
            }
        }
    }

    @Override
    public RemoteState awaitOther(RemoteState seen, long timeoutNanos) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutNanos;
        for (;;) {
            RemoteState now = newest();
            long left = deadline - System.nanoTime();
            if (now != seen || !now.connected() || left <= 0) {
                return now;
            }
            if (Thread.interrupted()) {
                throw new InterruptedException();
            }
            awaitNewer(now.sequence(), Math.min(left, WAIT_SLICE_NANOS));
        }
    }

    /**
     * One native call that waits for a record after known and brings the newest, decoded into
     * a buffer of the waiters' own, so that a state() meanwhile never waits for it.
     */
    private void awaitNewer(long known, long timeoutNanos) throws InterruptedException {
        waiting.lockInterruptibly();
        try {
            int result = latest(awaitRecord, known, timeoutNanos);
            if (result == NativeRemotes.READ_STATE) {
                offer(awaitReader.decode(0));
            } else if (result == NativeRemotes.READ_GONE) {
                markGone();
            }
        } finally {
            waiting.unlock();
        }
    }

    /** Publishes a state unless one as new is published already. */
    private void offer(RemoteState state) {
        synchronized (record) {
            if (!gone && state.sequence() > newest.sequence()) {
                newest = state;
            }
        }
    }

    @Override
    public boolean takeAfter(RemoteState told, List<RemoteState> into, long timeoutNanos) {
        int count = take(batch, told.sequence(), timeoutNanos);
        if (count == NativeRemotes.READ_GONE) {
            markGone();
            into.add(newest);
            return false;
        }
        for (int i = 0; i < Math.min(count, BATCH_RECORDS); i++) {
            into.add(batchReader.decode(i * NativeRemotes.RECORD_SIZE));
        }
        return true;
    }

    @Override
    public boolean awaitGone(long timeoutNanos) {
        if (gone || take(null, NativeRemotes.END_ONLY, timeoutNanos) == NativeRemotes.READ_GONE) {
            markGone();
            return true;
        }
        return false;
    }

    @Override
    public void wakeTaker() {
        unlessReleased(calls::wake);
    }

    @Override
    public void listening(boolean wanted) {
        // The mailbox keeps its records whoever takes them.
    }

    @Override
    public void setLeds(int leds) {
        unlessReleased(open -> calls.setLeds(open, leds));
    }

    @Override
    public void setRumble(boolean on) {
        unlessReleased(open -> calls.setRumble(open, on));
    }

    @Override
    public void close() {
        unlessReleased(calls::close);
    }

    /** Runs a call on the handle unless it is freed; the handle stays until the call returns. */
    private void unlessReleased(LongConsumer call) {
        calling.readLock().lock();
        try {
            if (!released) {
                call.accept(handle);
            }
        } finally {
            calling.readLock().unlock();
        }
    }

    @Override
    public void release(long deadlineNanos) {
        calling.writeLock().lock();
        try {
            if (!released) {
                // The native close switches rumble off and sets buttons-only reporting; it may run twice.
                calls.close(handle);
                calls.release(handle);
                released = true;
            }
        } finally {
            calling.writeLock().unlock();
        }
        markGone();
    }
}
