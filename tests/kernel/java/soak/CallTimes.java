import java.util.Map;
import java.util.TreeMap;

/** The number of calls and the longest single call of each export, from any thread. */
final class CallTimes {
    private final Map<String, long[]> calls = new TreeMap<>();

    /** Records one call of export that began at startNanos (System.nanoTime) and has just ended. */
    synchronized void record(String export, long startNanos) {
        long took = System.nanoTime() - startNanos;
        long[] entry = calls.computeIfAbsent(export, name -> new long[2]);
        entry[0]++;
        entry[1] = Math.max(entry[1], took);
    }

    /** One line per export: name, calls, longest call in milliseconds. */
    synchronized String table() {
        StringBuilder text = new StringBuilder();
        for (Map.Entry<String, long[]> entry : calls.entrySet()) {
            text.append(String.format("  %-26s %9d calls   longest %9.3f ms%n", entry.getKey(), entry.getValue()[0],
                    entry.getValue()[1] / 1e6));
        }
        return text.toString();
    }
}
