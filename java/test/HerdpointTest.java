import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.VirtualDevices;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.RegisterExtension;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Herdpoint over the simulated Raw Input world. Every test starts uninitialised in an empty
 * world and ends proving that Quit released everything and the platform was used correctly.
 */
class HerdpointTest {
    private static final String DEFAULT_NAME = "Unidentified input device";

    @RegisterExtension
    final VirtualWorldExtension world = VirtualWorldExtension.releasingTheLibraries();

    /** Polls until PollEvent returns false (at most 100 events), as "type item value" each. */
    private static List<String> drain(int expectedDevice) {
        List<String> events = new ArrayList<>();
        HerdpointEvent event = new HerdpointEvent();
        while (events.size() < 100 && Herdpoint.PollEvent(event)) {
            if (event.type != HerdpointEvent.DISCONNECT) {
                assertEquals(expectedDevice, event.device, event.toString());
            }
            events.add(event.type + " " + event.item + " " + event.value);
        }
        return events;
    }

    @Test
    void listsOnlyRealMiceWithTheirRegistryNames() {
        VirtualDevices.addMouse("Logitech USB Optical Mouse");
        VirtualDevices.addKeyboard("HID Keyboard Device");
        VirtualDevices.addRemoteDesktopMouse();
        VirtualDevices.addMouse(null);

        assertEquals(2, Herdpoint.Init());

        assertEquals("Logitech USB Optical Mouse", Herdpoint.DeviceName(0));
        assertEquals(DEFAULT_NAME, Herdpoint.DeviceName(1));
        assertNull(Herdpoint.DeviceName(2));
        assertNull(Herdpoint.DeviceName(-1));
    }

    @Test
    void secondInitReturnsMinusOneAndKeepsDevicesAndEvents() {
        VirtualDevices.addMouse("first");
        VirtualDevices.addMouse("second");
        assertEquals(2, Herdpoint.Init());
        VirtualDevices.moveMouse(1, 5, 0);

        assertEquals(-1, Herdpoint.Init());

        assertEquals("second", Herdpoint.DeviceName(1));
        assertEquals(List.of("1 0 5"), drain(1));
    }

    @Test
    void withoutMiceInitGivesZeroAndMayBeCalledAgain() {
        VirtualDevices.addKeyboard("HID Keyboard Device");

        assertEquals(0, Herdpoint.Init());
        assertNull(Herdpoint.DeviceName(0));
        assertFalse(Herdpoint.PollEvent(new HerdpointEvent()));
        assertEquals("", VirtualDevices.rawInputLeftovers(), "a failed Init holds nothing");

        VirtualDevices.addMouse("late");
        assertEquals(1, Herdpoint.Init());
    }

    static Stream<Arguments> packets() {
        int left = 0x0001;
        int wheel = VirtualDevices.MOUSE_WHEEL;
        // flags, buttonFlags, buttonData, lastX, lastY, expected "type item value" in order.
        return Stream.of(
                Arguments.of("motion and a press", 0, left, 0, 5, 0, List.of("1 0 5", "2 0 1")),
                Arguments.of("motion on both axes", 0, 0, 0, -3, 7, List.of("1 0 -3", "1 1 7")),
                Arguments.of("no motion, no buttons", 0, 0, 0, 0, 0, List.of()),
                Arguments.of("absolute position", 1, 0, 0, 100, 200, List.of("0 0 100", "0 1 200")),
                Arguments.of("absolute zero", 1, 0, 0, 0, 0, List.of("0 0 0", "0 1 0")),
                Arguments.of("press and release", 0, 0x0003, 0, 0, 0, List.of("2 0 1", "2 0 0")),
                Arguments.of("right down", 0, 0x0004, 0, 0, 0, List.of("2 1 1")),
                Arguments.of("middle up", 0, 0x0020, 0, 0, 0, List.of("2 2 0")),
                Arguments.of("fourth down", 0, 0x0040, 0, 0, 0, List.of("2 3 1")),
                Arguments.of("fifth up", 0, 0x0200, 0, 0, 0, List.of("2 4 0")),
                Arguments.of("wheel away", 0, wheel, 120, 0, 0, List.of("3 0 1")),
                Arguments.of("wheel towards", 0, wheel, -120, 0, 0, List.of("3 0 -1")),
                Arguments.of("two notches, one step", 0, wheel, 240, 0, 0, List.of("3 0 1")),
                Arguments.of("wheel without delta", 0, wheel, 0, 0, 0, List.of()),
                Arguments.of("button before wheel", 0, wheel | left, 120, 0, 0, List.of("2 0 1", "3 0 1")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("packets")
    void packetsBecomeEventsOfTheirMouse(String name, int flags, int buttonFlags, int buttonData, int x, int y,
            List<String> expected) {
        VirtualDevices.addMouse("first");
        VirtualDevices.addMouse("second");
        assertEquals(2, Herdpoint.Init());

        VirtualDevices.postMouse(1, flags, buttonFlags, buttonData, x, y);

        assertEquals(expected, drain(1));
    }

    @Test
    void anUnpluggedMouseIsReportedOnceAndKeepsItsName() {
        for (String name : Arrays.asList("zero", "one", "two")) {
            VirtualDevices.addMouse(name);
        }
        assertEquals(3, Herdpoint.Init());

        VirtualDevices.unplugMouse(1);

        List<Integer> disconnected = new ArrayList<>();
        HerdpointEvent event = new HerdpointEvent();
        for (int poll = 0; poll < 3; poll++) {
            if (Herdpoint.PollEvent(event)) {
                assertEquals(HerdpointEvent.DISCONNECT, event.type);
                disconnected.add(event.device);
            }
        }
        assertEquals(List.of(1), disconnected, "within one empty poll per mouse");
        for (int poll = 0; poll < 9; poll++) {
            assertFalse(Herdpoint.PollEvent(event), "an unplug is reported once");
        }
        assertEquals("one", Herdpoint.DeviceName(1));
    }

    @Test
    void packetsPostedAfterAnUnplugAreNotDelivered() {
        VirtualDevices.addMouse("stays");
        VirtualDevices.addMouse("goes");
        assertEquals(2, Herdpoint.Init());

        VirtualDevices.unplugMouse(1);
        VirtualDevices.moveMouse(1, 5, 0);
        VirtualDevices.pressMouseButton(1, 0, true);
        VirtualDevices.moveMouse(0, 3, 0);

        List<String> events = new ArrayList<>();
        HerdpointEvent event = new HerdpointEvent();
        for (int poll = 0; poll < 6; poll++) {
            if (Herdpoint.PollEvent(event)) {
                events.add(event.toString());
            }
        }
        assertEquals(List.of("REL_MOTION device=0 X=+3", "DISCONNECT device=1"), events);
    }

    static Stream<Arguments> namesOutsideAscii() {
        // The description as the system describes the mouse, the name as Herdpoint reports it.
        return Stream.of(
                Arguments.of("Souris optique \u00e9", "Souris optique \u00e9"),
                Arguments.of("Rat\u00f3n \u00f3ptico \u00a9 \u00ff", "Rat\u00f3n \u00f3ptico \u00a9 \u00ff"),
                Arguments.of("\u5149\u5b66\u9f20\u6807 mouse", "???? mouse"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("namesOutsideAscii")
    void aNameOutsideAsciiArrivesAsTheCodePageHoldsIt(String description, String name) {
        VirtualDevices.addMouse(description);

        assertEquals(1, Herdpoint.Init());

        assertEquals(name, Herdpoint.DeviceName(0));
    }

    /** An event class without maxval. */
    public static final class WithoutMaxval {
        public int type = -1;
        public int device = -1;
        public int item = -1;
        public int value = -1;
        public int minval = -1;
    }

    /** Another class with all six fields: the library does not care about the class. */
    public static final class OtherEvent {
        public int type;
        public int device;
        public int item;
        public int value;
        public int minval;
        public int maxval;
    }

    @Test
    void aClassLackingMaxvalGetsNoFieldAndLeavesTheEventQueued() {
        VirtualDevices.addMouse("zero");
        VirtualDevices.addMouse("one");
        assertEquals(2, Herdpoint.Init());
        VirtualDevices.moveMouse(1, 0, -4);
        VirtualDevices.moveMouse(0, 9, 0);
        WithoutMaxval partial = new WithoutMaxval();

        assertThrows(NoSuchFieldError.class, () -> Herdpoint.PollEvent(partial));

        assertEquals(-1, partial.type);
        assertEquals(-1, partial.device);
        assertEquals(-1, partial.item);
        assertEquals(-1, partial.value);
        HerdpointEvent event = new HerdpointEvent();
        assertTrue(Herdpoint.PollEvent(event), "the event stays queued");
        assertEquals(HerdpointEvent.REL_MOTION, event.type);
        assertEquals(1, event.device);
        assertEquals(HerdpointEvent.AXIS_Y, event.item);
        assertEquals(-4, event.value);
        assertEquals(List.of("1 0 9"), drain(0));
    }

    @Test
    void aPlainObjectWithNothingQueuedGivesFalseWithoutAnError() {
        Object plain = new Object();
        assertFalse(Herdpoint.PollEvent(plain), "before Init");
        VirtualDevices.addMouse("zero");
        VirtualDevices.addMouse("one");
        assertEquals(2, Herdpoint.Init());

        for (int poll = 0; poll < 4; poll++) {
            assertFalse(Herdpoint.PollEvent(plain));
        }
        assertFalse(Herdpoint.PollEvent(new WithoutMaxval()));
    }

    @Test
    void aPlainObjectWithAnEventQueuedGetsNoSuchFieldErrorAndTheEventStays() {
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init());
        VirtualDevices.pressMouseButton(0, 2, false);

        assertThrows(NoSuchFieldError.class, () -> Herdpoint.PollEvent(new Object()));

        assertEquals(List.of("2 2 0"), drain(0));
    }

    @Test
    void anUnplugFoundForAPlainObjectIsReportedToTheNextCall() {
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init());
        VirtualDevices.unplugMouse(0);

        assertThrows(NoSuchFieldError.class, () -> Herdpoint.PollEvent(new Object()));

        HerdpointEvent event = new HerdpointEvent();
        assertTrue(Herdpoint.PollEvent(event));
        assertEquals("DISCONNECT device=0", event.toString());
        assertFalse(Herdpoint.PollEvent(event), "an unplug is reported once");
    }

    @Test
    void anyClassWithTheSixFieldsIsFilled() {
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init());
        VirtualDevices.pressMouseButton(0, 1, true);
        OtherEvent event = new OtherEvent();

        assertTrue(Herdpoint.PollEvent(event));

        assertEquals(HerdpointEvent.BUTTON, event.type);
        assertEquals(1, event.item);
        assertEquals(1, event.value);
    }

    @Test
    void aNullEventTakesNothing() {
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init());
        VirtualDevices.scrollMouse(0, -120);

        assertFalse(Herdpoint.PollEvent(null));

        assertEquals(List.of("3 0 -1"), drain(0));
    }

    @Test
    void quitForgetsEverythingAndInitStartsAfresh() {
        VirtualDevices.addMouse("zero");
        assertEquals(1, Herdpoint.Init());
        VirtualDevices.addMouse("plugged in later");
        VirtualDevices.moveMouse(1, 3, 3);
        assertEquals(List.of(), drain(0), "a mouse unknown to Init is ignored");
        int listings = VirtualDevices.rawInputCalls("GetRawInputDeviceList");

        Herdpoint.Quit();
        Herdpoint.Quit();

        assertNull(Herdpoint.DeviceName(0));
        assertFalse(Herdpoint.PollEvent(new HerdpointEvent()));
        assertEquals("", VirtualDevices.rawInputLeftovers());

        assertEquals(2, Herdpoint.Init());
        assertTrue(VirtualDevices.rawInputCalls("GetRawInputDeviceList") > listings, "the devices are listed again");
        assertEquals("plugged in later", Herdpoint.DeviceName(1));
        VirtualDevices.moveMouse(1, 3, 0);
        assertEquals(List.of("1 0 3"), drain(1));
    }

    /** Failures after the functions are bound; binding itself: HerdpointBindingTest. */
    static Stream<Arguments> brokenPlatforms() {
        return Stream.of(
                Arguments.of("device list fails", (Runnable) () -> VirtualDevices.failRawInputCall("GetRawInputDeviceList", 0, -1)),
                Arguments.of("class registration fails", (Runnable) () -> VirtualDevices.failRawInputCall("RegisterClassExA", 0, -1)),
                Arguments.of("window creation fails", (Runnable) () -> VirtualDevices.failRawInputCall("CreateWindowExA", 0, -1)),
                Arguments.of("raw-input registration fails", (Runnable) () -> VirtualDevices.failRawInputCall("RegisterRawInputDevices", 0, -1)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("brokenPlatforms")
    void initGivesZeroAndHoldsNothingWhenThePlatformFails(String name, Runnable breakPlatform) {
        VirtualDevices.addMouse("zero");
        breakPlatform.run();

        assertEquals(0, Herdpoint.Init());

        assertNull(Herdpoint.DeviceName(0));
        assertFalse(Herdpoint.PollEvent(new HerdpointEvent()));
    }

    @Test
    void aMouseWhoseDescriptionCannotBeReadGetsTheDefaultName() {
        VirtualDevices.addMouse("never read");
        VirtualDevices.failRawInputCall("RegOpenKeyExA", 0, -1);

        assertEquals(1, Herdpoint.Init());

        assertEquals(DEFAULT_NAME, Herdpoint.DeviceName(0));
    }
}
