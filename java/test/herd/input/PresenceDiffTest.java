package herd.input;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The remotes that arrived and left between two listings, in listing order. */
class PresenceDiffTest {
    @ParameterizedTest(name = "{0} then {1}")
    @CsvSource(delimiter = ';', value = {
        "'';      a b;   a b; ''",
        "a b;     a b;   '';  ''",
        "a b c;   c a;   '';  b",
        "a;       b;     b;   a",
        "b a;     a b c; c;   ''",
        "a b;     '';    '';  a b"})
    void arrivedAndLeft(String before, String after, String arrived, String left) {
        PresenceDiff diff = new PresenceDiff(remotes(before), remotes(after));

        assertEquals(remotes(arrived), diff.arrived);
        assertEquals(remotes(left), diff.left);
        assertEquals(arrived.isEmpty() && left.isEmpty(), diff.empty());
    }

    private static List<FoundRemote> remotes(String paths) {
        List<FoundRemote> remotes = new ArrayList<>();
        for (String path : paths.trim().split(" +")) {
            if (!path.isEmpty()) {
                remotes.add(new FoundRemote("/" + path));
            }
        }
        return remotes;
    }
}
