import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import gesture.Handset;
import gesture.Handset2;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/**
 * The Java classes over the ordinary Linux libraries and the real kernel: a virtual Wii
 * Remote on uhid and a virtual mouse on uinput, made by the device helper whose path the
 * property herd.deviceHelper gives. Runs inside the virtual machine.
 */
class KernelDevicesTest {
    private static final int POLL_LIMIT = 200;

    private static Process helper;
    private static Writer commands;
    private static BufferedReader replies;

    @BeforeAll
    static void makeDevices() throws IOException {
        helper = new ProcessBuilder(System.getProperty("herd.deviceHelper"))
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        commands = new OutputStreamWriter(helper.getOutputStream(), StandardCharsets.UTF_8);
        replies = new BufferedReader(new InputStreamReader(helper.getInputStream(), StandardCharsets.UTF_8));
        assertEquals("ready", replies.readLine(), "the device helper did not make its devices");
    }

    @AfterAll
    static void removeDevices() throws IOException, InterruptedException {
        command("quit", null);
        helper.waitFor();
    }

    private static void command(String command, String reply) throws IOException {
        commands.write(command + "\n");
        commands.flush();
        if (reply != null) {
            assertEquals(reply, replies.readLine());
        }
    }

    @Test
    void handsetReadsTheRemote() {
        assertTrue(Handset.init());
        try {
            boolean pressed = false;
            for (int i = 0; i < POLL_LIMIT && !pressed; i++) {
                Handset.x();
                pressed = Handset.a() && Handset.home();
            }
            assertTrue(pressed, "A and Home never came through");
            assertFalse(Handset.b());
            assertEquals(1.0f, Handset.x(), 1e-6f);
            assertTrue(Handset.vibrate(true));
        } finally {
            assertTrue(Handset.disconnect());
        }
    }

    @Test
    void secondHandsetFindsNoSecondRemote() {
        assertFalse(Handset2.init());
    }

    @Test
    void herdpointReportsTheMouse() throws IOException {
        assertEquals(1, Herdpoint.Init());
        try {
            assertEquals("Herd Java Mouse", Herdpoint.DeviceName(0));
            HerdpointEvent event = new HerdpointEvent();
            assertFalse(Herdpoint.PollEvent(event));
            command("move", "moved");
            assertTrue(Herdpoint.PollEvent(event));
            assertEquals(HerdpointEvent.REL_MOTION, event.type);
            assertEquals(0, event.device);
            assertEquals(HerdpointEvent.AXIS_X, event.item);
            assertEquals(7, event.value);
            command("unplug-mouse", "unplugged");
            assertTrue(Herdpoint.PollEvent(event));
            assertEquals(HerdpointEvent.DISCONNECT, event.type);
            assertEquals(0, event.device);
            assertFalse(Herdpoint.PollEvent(event));
        } finally {
            Herdpoint.Quit();
        }
    }
}
