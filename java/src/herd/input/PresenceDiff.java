package herd.input;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/** The remotes that arrived and those that left between two listings, each in listing order. */
final class PresenceDiff {
    final List<FoundRemote> arrived;
    final List<FoundRemote> left;

    PresenceDiff(List<FoundRemote> before, List<FoundRemote> after) {
        arrived = missingFrom(after, before);
        left = missingFrom(before, after);
    }

    boolean empty() {
        return arrived.isEmpty() && left.isEmpty();
    }

    /** Those of {@code from} that {@code other} lacks. */
    private static List<FoundRemote> missingFrom(List<FoundRemote> from, List<FoundRemote> other) {
        Set<FoundRemote> others = new LinkedHashSet<>(other);
        List<FoundRemote> missing = new ArrayList<>();
        for (FoundRemote remote : new LinkedHashSet<>(from)) {
            if (!others.contains(remote)) {
                missing.add(remote);
            }
        }
        return Collections.unmodifiableList(missing);
    }
}
