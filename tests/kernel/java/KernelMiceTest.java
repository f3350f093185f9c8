import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import herd.input.Mouse;
import herd.input.MouseEvent;
import herd.input.MouseListener;
import herd.input.MousePacket;
import herd.input.MouseSession;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * herd.input.MouseSession over the ordinary libherdinput and the real kernel: mice made on
 * uinput by the helper whose path the property herd.miceHelper gives, plugged in and out
 * while the session runs. Runs inside the virtual machine.
 */
class KernelMiceTest {
    private static final long PATIENCE_MS = 60_000;
    private static final long END_MARK_RETRY_MS = 2_000;
    private static final String NAME = "Herd Twin Mouse";

    private Process helper;
    private Writer commands;
    private BufferedReader replies;
    private MouseSession session;
    private final BlockingQueue<String> heard = new LinkedBlockingQueue<>();

    private final MouseListener recorder = new MouseListener() {
        @Override
        public void mouseEvent(MouseEvent event) {
        }

        @Override
        public void mousePacket(MousePacket packet) {
            heard.add("packet " + packet.mouse().path() + " " + packet);
        }

        @Override
        public void mouseAdded(Mouse mouse) {
            if (mouse.name().equals(NAME)) {
                heard.add("added " + mouse.index() + " " + mouse.path());
            }
        }

        @Override
        public void mouseRemoved(Mouse mouse, long nanoTime) {
            heard.add("removed " + mouse.index() + " " + mouse.path());
        }
    };

    @BeforeEach
    void startHelper() throws IOException {
        helper = new ProcessBuilder(System.getProperty("herd.miceHelper"))
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        commands = new OutputStreamWriter(helper.getOutputStream(), StandardCharsets.UTF_8);
        replies = new BufferedReader(new InputStreamReader(helper.getInputStream(), StandardCharsets.UTF_8));
        assertEquals("ready", replies.readLine());
    }

    @AfterEach
    void stop() throws IOException, InterruptedException {
        if (session != null) {
            session.close();
        }
        command("quit", null);
        helper.waitFor();
    }

    private void command(String command, String reply) throws IOException {
        commands.write(command + "\n");
        commands.flush();
        if (reply != null) {
            assertEquals(reply, replies.readLine(), command);
        }
    }

    private String nextHeard() throws InterruptedException {
        String next = heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS);
        assertNotNull(next, "nothing more came");
        return next;
    }

    @Test
    void twoMiceOfOneModelComeAndGoWhileTheSessionRunsAndAreToldApart() throws Exception {
        session = MouseSession.open(new MouseSession.Options().evenWithoutMice().withoutQueue()).get();
        session.addListener(recorder);
        int known = session.mice().size();

        command("plug 0 herd-twin/port1", "plugged");
        assertEquals("added " + known + " herd-twin/port1", nextHeard());
        command("plug 1 herd-twin/port2", "plugged");
        assertEquals("added " + (known + 1) + " herd-twin/port2", nextHeard());
        Mouse first = session.mice().get(known);
        Mouse second = session.mice().get(known + 1);
        assertEquals(first.vendorId(), second.vendorId());
        assertEquals(first.productId(), second.productId());
        assertEquals(first.name(), second.name());
        assertNotEquals(first, second);

        command("move 1 3 -4", "moved");
        assertEquals("packet herd-twin/port2 mouse " + (known + 1) + " dx=+3 dy=-4 buttons=0", nextHeard());
        command("wheels 0 1 -1", "turned");
        assertEquals("packet herd-twin/port1 mouse " + known + " wheel=+1 hwheel=-1 buttons=0", nextHeard());

        command("unplug 0", "unplugged");
        assertEquals("removed " + known + " herd-twin/port1", nextHeard());
        command("plug 0 herd-twin/port1", "plugged");
        assertEquals("added " + known + " herd-twin/port1", nextHeard(), "back at its port, under its index");
        command("move 0 1 0", "moved");
        assertEquals("packet herd-twin/port1 mouse " + known + " dx=+1 dy=0 buttons=0", nextHeard());
    }

    @Test
    void aFloodPastTheQueueKeepsTheReleaseOfThePressInIt() throws Exception {
        session = MouseSession.open(new MouseSession.Options().evenWithoutMice()).get();
        session.addListener(recorder);
        command("plug 0 herd-flood/port1", "plugged");
        nextHeard();
        Mouse mouse = session.mice().get(session.mice().size() - 1);
        int frames = 3 * MouseSession.QUEUE_CAPACITY;

        command("flood 0 " + frames, "flooded");

        List<String> buttons = new ArrayList<>();
        long dx = 0;
        MousePacket last;
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(PATIENCE_MS);
        do {
            Optional<MousePacket> next = session.pollPacket(END_MARK_RETRY_MS, TimeUnit.MILLISECONDS);
            if (!next.isPresent()) {
                // A loss in the kernel's buffer takes the frame after it too: the end mark again.
                assertTrue(System.nanoTime() < deadline, "the end mark never came");
                command("wheels 0 1 0", "turned");
                last = null;
                continue;
            }
            last = next.get();
            if (!last.mouse().equals(mouse)) {
                continue;
            }
            dx += last.dx();
            if (last.changed(0)) {
                buttons.add(last.held(0) ? "pressed" : "released");
            }
        } while (last == null || !last.mouse().equals(mouse) || last.wheel() == 0);

        assertFalse(last.held(0), "the button is up at the end");
        assertEquals(Arrays.asList("pressed", "released"), buttons);
        if (session.droppedPackets(mouse) == 0) {
            assertEquals(frames, dx, "the motion was merged, none lost");
        }
        System.out.println("flood of " + frames + " frames: " + session.droppedPackets(mouse)
                + " packets lost, motion " + dx);
    }
}
