package herd.input;

import java.util.Collections;
import java.util.Iterator;
import java.util.LinkedList;
import java.util.List;
import java.util.ListIterator;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.Condition;
import java.util.concurrent.locks.ReentrantLock;

/**
 * A bounded queue of packets that, when full, gives up motion before anything else: a packet
 * of relative motion only is first merged into the next packet of its mouse (nothing is lost
 * but the timing of that motion), and only when no packet can be merged is one dropped: the
 * oldest motion packet, or a new one; a button or wheel packet only when the queue holds
 * nothing but buttons, wheels, removals and capture marks, and those last. Each drop is counted for its
 * mouse.
 */
final class PacketQueue {
    private final int capacity;
    private final DropCounts drops;
    private final LinkedList<MousePacket> packets = new LinkedList<>();
    private final ReentrantLock lock = new ReentrantLock();
    private final Condition notEmpty = lock.newCondition();
    private boolean closed;

    PacketQueue(int capacity, DropCounts drops) {
        this.capacity = capacity;
        this.drops = drops;
    }

    void offer(MousePacket packet) {
        offerAll(Collections.singletonList(packet));
    }

    /**
     * Offers the packets in order, under one lock and with one wake-up of the waiting threads
     * for the lot: the collector hands over a whole batch at once.
     */
    void offerAll(List<MousePacket> batch) {
        int added = 0;
        lock.lock();
        try {
            if (closed) {
                return;
            }
            for (MousePacket packet : batch) {
                if (packets.size() < capacity || makeRoomFor(packet)) {
                    packets.addLast(packet);
                    added++;
                }
            }
            if (added == 1) {
                notEmpty.signal();
            } else if (added > 1) {
                notEmpty.signalAll();
            }
        } finally {
            lock.unlock();
        }
    }

    /** Takes the oldest packet, waiting up to the time given (forever when negative); null when none came or closed. */
    MousePacket poll(long timeout, TimeUnit unit) throws InterruptedException {
        lock.lockInterruptibly();
        try {
            long nanos = timeout < 0 ? -1 : unit.toNanos(timeout);
            if (!Threads.awaitWhile(notEmpty, () -> packets.isEmpty() && !closed, nanos)) {
                return null;
            }
            return packets.pollFirst();
        } finally {
            lock.unlock();
        }
    }

    /** Takes the oldest packet without waiting; null when none is queued or closed. */
    MousePacket poll() {
        lock.lock();
        try {
            return packets.pollFirst();
        } finally {
            lock.unlock();
        }
    }

    /** Waits until a packet is queued or the queue is closed. */
    void await() throws InterruptedException {
        lock.lockInterruptibly();
        try {
            Threads.awaitWhile(notEmpty, () -> packets.isEmpty() && !closed, -1);
        } finally {
            lock.unlock();
        }
    }

    boolean isEmpty() {
        return size() == 0;
    }

    int size() {
        lock.lock();
        try {
            return packets.size();
        } finally {
            lock.unlock();
        }
    }

    /** Ends every wait; packets offered from now on are not kept. */
    void close() {
        lock.lock();
        try {
            closed = true;
            packets.clear();
            notEmpty.signalAll();
        } finally {
            lock.unlock();
        }
    }

    boolean closed() {
        lock.lock();
        try {
            return closed;
        } finally {
            lock.unlock();
        }
    }

    /** Frees one place for the packet; false when the packet itself is what goes. */
    private boolean makeRoomFor(MousePacket packet) {
        if (packet.motionOnly() && mergeIntoNewest(packet)) {
            return false;
        }
        if (mergeOldestMotion()) {
            return true;
        }
        MousePacket victim = oldestMotion();
        if (victim == null && packet.motionOnly()) {
            drops.count(packet.mouse());
            return false;
        }
        if (victim == null) {
            victim = oldestDroppable();
        }
        if (victim == null) {
            // Nothing but removals queued: the oldest one goes all the same.
            victim = packets.getFirst();
        }
        packets.remove(victim);
        drops.count(victim.mouse());
        return true;
    }

    /** Adds the packet's motion to the newest queued packet of its mouse when that takes motion. */
    private boolean mergeIntoNewest(MousePacket packet) {
        for (ListIterator<MousePacket> at = packets.listIterator(packets.size()); at.hasPrevious();) {
            MousePacket queued = at.previous();
            if (queued.mouse().index() != packet.mouse().index()) {
                continue;
            }
            if (!queued.motionOnly()) {
                return false;
            }
            at.set(packet.withMotionOf(queued));
            return true;
        }
        return false;
    }

    /** Merges the oldest motion packet that has a later packet of its mouse taking motion. */
    private boolean mergeOldestMotion() {
        for (ListIterator<MousePacket> at = packets.listIterator(); at.hasNext();) {
            MousePacket older = at.next();
            if (!older.motionOnly()) {
                continue;
            }
            int from = at.nextIndex();
            for (ListIterator<MousePacket> later = packets.listIterator(from); later.hasNext();) {
                MousePacket next = later.next();
                if (next.mouse().index() != older.mouse().index()) {
                    continue;
                }
                if (!next.takesMotion()) {
                    break;
                }
                later.set(next.withMotionOf(older));
                packets.remove(from - 1);
                return true;
            }
        }
        return false;
    }

    private MousePacket oldestMotion() {
        for (MousePacket queued : packets) {
            if (queued.motionOnly()) {
                return queued;
            }
        }
        return null;
    }

    private MousePacket oldestDroppable() {
        for (Iterator<MousePacket> at = packets.iterator(); at.hasNext();) {
            MousePacket queued = at.next();
            if (!queued.keptLongest()) {
                return queued;
            }
        }
        return null;
    }
}
