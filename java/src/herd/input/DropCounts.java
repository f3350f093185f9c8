package herd.input;

import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicLong;

/** Packets lost, per mouse index: dropped by a full queue, or by the system before they came. */
final class DropCounts {
    private final ConcurrentHashMap<Integer, AtomicLong> counts = new ConcurrentHashMap<>();

    void count(Mouse mouse) {
        counts.computeIfAbsent(mouse.index(), index -> new AtomicLong()).incrementAndGet();
    }

    long of(Mouse mouse) {
        AtomicLong count = counts.get(mouse.index());
        return count != null ? count.get() : 0;
    }
}
