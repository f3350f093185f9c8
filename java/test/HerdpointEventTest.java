import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.stream.Stream;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** HerdpointEvent.toString for each type, and for values outside the known ones. */
class HerdpointEventTest {
    static Stream<Arguments> events() {
        return Stream.of(
                Arguments.of(0, 2, 1, 300, "ABS_MOTION device=2 Y=300"),
                Arguments.of(1, 1, 0, 5, "REL_MOTION device=1 X=+5"),
                Arguments.of(1, 0, 1, -7, "REL_MOTION device=0 Y=-7"),
                Arguments.of(2, 0, 0, 1, "BUTTON device=0 left pressed"),
                Arguments.of(2, 3, 4, 0, "BUTTON device=3 fifth released"),
                Arguments.of(2, 0, 9, 1, "BUTTON device=0 button9 pressed"),
                Arguments.of(3, 0, 0, -1, "SCROLL device=0 wheel -1"),
                Arguments.of(4, 5, 0, 0, "DISCONNECT device=5"),
                Arguments.of(7, 1, 2, 3, "type=7 device=1 item=2 value=3 minval=0 maxval=0"));
    }

    @ParameterizedTest(name = "{4}")
    @MethodSource("events")
    void describesTheEvent(int type, int device, int item, int value, String expected) {
        HerdpointEvent event = new HerdpointEvent();
        event.type = type;
        event.device = device;
        event.item = item;
        event.value = value;

        assertEquals(expected, event.toString());
    }
}
