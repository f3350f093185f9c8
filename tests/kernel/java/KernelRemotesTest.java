import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import herd.input.Button;
import herd.input.Dot;
import herd.input.ExtensionKind;
import herd.input.FoundRemote;
import herd.input.RemoteListener;
import herd.input.RemotePresenceListener;
import herd.input.RemoteSlot;
import herd.input.RemoteState;
import herd.input.RemoteWatcher;
import herd.input.WiiRemote;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * herd.input.WiiRemote and RemoteWatcher over the ordinary libherdinput and the real kernel:
 * Wii Remotes made on uhid by the helper whose path the property herd.remotesHelper gives,
 * driven, plugged in and pulled out while the JVM reads them. Runs inside the virtual machine.
 */
class KernelRemotesTest {
    private static final long PATIENCE_MS = 60_000;
    // The simulated remote's calibration: 0 g reads 0x80, +1 g reads 0x9A.
    private static final int ZERO_G = 0x80;
    private static final int ONE_G = 0x9A;

    private Process helper;
    private Writer commands;
    private BufferedReader replies;
    private final List<AutoCloseable> opened = new ArrayList<>();

    @BeforeEach
    void startHelper() throws IOException {
        helper = new ProcessBuilder(System.getProperty("herd.remotesHelper"))
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        commands = new OutputStreamWriter(helper.getOutputStream(), StandardCharsets.UTF_8);
        replies = new BufferedReader(new InputStreamReader(helper.getInputStream(), StandardCharsets.UTF_8));
        assertEquals("ready", replies.readLine());
    }

    @AfterEach
    void stop() throws Exception {
        for (AutoCloseable each : opened) {
            each.close();
        }
        command("quit");
        helper.waitFor();
    }

    private String command(String command) throws IOException {
        commands.write(command + "\n");
        commands.flush();
        return command.equals("quit") ? null : replies.readLine();
    }

    private String plug(int number) throws IOException {
        String reply = command("plug " + number);
        assertTrue(reply.startsWith("plugged /dev/hidraw"), reply);
        return reply.substring("plugged ".length());
    }

    private WiiRemote open(String path) {
        WiiRemote remote = WiiRemote.open(find(path)).orElseThrow(() -> new AssertionError(path + " did not open"));
        opened.add(remote);
        return remote;
    }

    private static FoundRemote find(String path) {
        for (FoundRemote found : WiiRemote.list()) {
            if (found.path().equals(path)) {
                return found;
            }
        }
        throw new AssertionError(path + " is not listed in " + WiiRemote.list());
    }

    private static RemoteState await(WiiRemote remote, Predicate<RemoteState> wanted) throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        RemoteState state = remote.state();
        while (!wanted.test(state)) {
            assertTrue(System.currentTimeMillis() < deadline, "never came; last " + state + " (report "
                    + state.sequence() + ", extension " + state.extension() + ", first dot's size "
                    + state.firstDot().size() + ")");
            state = remote.awaitChange(state, 100, TimeUnit.MILLISECONDS);
        }
        return state;
    }

    private void awaitHelperState(int number, String wanted) throws IOException, InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        for (String state = command("state " + number); !state.equals(wanted); state = command("state " + number)) {
            assertTrue(System.currentTimeMillis() < deadline, "the remote stayed at " + state + ", not " + wanted);
            Thread.sleep(10);
        }
    }

    private String awaitCamera(int number) throws IOException, InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        String camera = command("camera " + number);
        while (!camera.equals("camera on") && System.currentTimeMillis() < deadline) {
            Thread.sleep(10);
            camera = command("camera " + number);
        }
        return camera + ", " + command("state " + number);
    }

    /** The X byte a reading in g came from. */
    private static long raw(float g) {
        return Math.round(ZERO_G + g * (ONE_G - ZERO_G));
    }

    @Test
    void everyReportIsAStateOfItsOwnWithAllItsValuesFromIt() throws Exception {
        String path = plug(0);
        WiiRemote remote = open(path);
        assertEquals("done", command("buttons 0 0008"));
        await(remote, s -> s.hasData() && s.pressed(Button.A));
        assertTrue(remote.connected());
        assertEquals(1, remote.player());

        assertEquals("done", command("number 0"));
        RemoteState state = await(remote, s -> s.accelerationX() < -4f);
        List<RemoteState> states = new ArrayList<>();
        while (states.size() < 100) {
            state = remote.awaitChange(state, PATIENCE_MS, TimeUnit.MILLISECONDS);
            states.add(state);
        }
        int advancedByOne = 0;
        for (int i = 1; i < states.size(); i++) {
            RemoteState before = states.get(i - 1);
            RemoteState after = states.get(i);
            long reportsBetween = after.sequence() - before.sequence();
            assertTrue(reportsBetween > 0, "one state per report: " + before + " then " + after);
            assertTrue(after.nanoTime() > before.nanoTime(), "each with its own arrival");
            // Each data report's X byte is its number; other reports (status, acknowledgements)
            // leave it. A state whose X lagged behind its report would fall short here.
            long advanced = (raw(after.accelerationX()) - raw(before.accelerationX()) + 256) % 256;
            assertTrue(advanced <= reportsBetween, "X of report " + after.sequence() + " is ahead of it");
            advancedByOne += reportsBetween == 1 && advanced == 1 ? 1 : 0;
            assertTrue(after.pressed(Button.A), "the buttons of the same report");
        }
        assertTrue(advancedByOne >= 80, "of 99 states, " + advancedByOne + " were the next data report's");
        awaitHelperState(0, "mode 0x33 rumble 0 leds 1");
    }

    @Test
    void allFourDotsAndANunchukPluggedInAndPulledOut() throws Exception {
        String path = plug(0);
        WiiRemote remote = open(path);
        int[][] dots = {{100, 200, 3}, {900, 100, 5}, {512, 384, 7}, {0, 767, 1}};
        for (int i = 0; i < dots.length; i++) {
            assertEquals("done", command("dot 0 " + i + " " + dots[i][0] + " " + dots[i][1] + " " + dots[i][2]));
        }
        assertEquals("camera on, mode 0x33 rumble 0 leds 1", awaitCamera(0));
        RemoteState seen = remote.state();
        for (long deadline = System.currentTimeMillis() + PATIENCE_MS;
                !seen.dots().stream().allMatch(Dot::visible) && System.currentTimeMillis() < deadline;) {
            seen = remote.awaitChange(seen, 100, TimeUnit.MILLISECONDS);
        }
        assertTrue(seen.dots().stream().allMatch(Dot::visible), "never all four: " + seen + " (dot sizes "
                + seen.dot(0).size() + ", the remote now: " + command("camera 0") + ", " + command("state 0") + ")");
        for (int i = 0; i < dots.length; i++) {
            assertEquals(dots[i][0] / 1024f, seen.dot(i).x(), 1e-6f, "dot " + i);
            assertEquals(dots[i][1] / 768f, seen.dot(i).y(), 1e-6f, "dot " + i);
            assertEquals(dots[i][2], seen.dot(i).size(), "dot " + i);
        }

        // hid-wiimote reads the port and the MotionPlus's address beside the core: the Nunchuk
        // must still be identified, with the dots in the camera's basic mode.
        assertEquals("done", command("nunchuk 0 on"));
        RemoteState plugged = await(remote, s -> s.extension() == ExtensionKind.NUNCHUK && s.dot(0).visible()
                && s.dot(0).size() == Dot.NO_SIZE);
        assertEquals(dots[0][0] / 1024f, plugged.dot(0).x(), 1e-6f, "the dots go on in the basic mode");

        assertEquals("done", command("nunchuk 0 off"));
        RemoteState without = await(remote, s -> s.extension() == ExtensionKind.NONE);
        assertFalse(without.nunchuk().isPresent());
    }

    @Test
    void remotesComeAndGoWhileTheWatcherRunsAndAnOpenOneSaysItIsGone() throws Exception {
        BlockingQueue<String> heard = new LinkedBlockingQueue<>();
        RemoteWatcher watcher = RemoteWatcher.start(new RemotePresenceListener() {
            @Override
            public void remoteArrived(FoundRemote remote) {
                heard.add("+" + remote.path());
            }

            @Override
            public void remoteLeft(FoundRemote remote) {
                heard.add("-" + remote.path());
            }
        });
        opened.add(watcher);
        String first = plug(0);
        assertEquals("+" + first, heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS));
        String second = plug(1);
        assertEquals("+" + second, heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS));

        WiiRemote remote = WiiRemote.open(RemoteSlot.SECOND).get();
        opened.add(remote);
        assertEquals(second, remote.found().get().path(), "the second one listed");
        BlockingQueue<RemoteState> gone = new LinkedBlockingQueue<>();
        remote.addListener(new RemoteListener() {
            @Override
            public void disconnected(RemoteState last) {
                gone.add(last);
            }
        });
        RemoteState before = await(remote, RemoteState::hasData);

        assertEquals("unplugged", command("unplug 1"));

        RemoteState last = await(remote, s -> !s.connected());
        assertTrue(last.nanoTime() >= before.nanoTime());
        assertFalse(remote.connected());
        assertNotNull(gone.poll(PATIENCE_MS, TimeUnit.MILLISECONDS), "the listener heard it");
        assertEquals("-" + second, heard.poll(PATIENCE_MS, TimeUnit.MILLISECONDS));
        awaitListing(first);
    }

    /** Waits until the listing is the one remote: a remote asked while busy may answer late. */
    private static void awaitListing(String only) throws InterruptedException {
        long deadline = System.currentTimeMillis() + PATIENCE_MS;
        for (List<FoundRemote> listed = WiiRemote.list();
                listed.size() != 1 || !listed.get(0).path().equals(only); listed = WiiRemote.list()) {
            assertTrue(System.currentTimeMillis() < deadline, "listed " + listed + ", not " + only);
            Thread.sleep(100);
        }
    }

    @Test
    void closeAndAnExitWithoutCloseLeaveTheRemoteStillInButtonsOnlyReporting() throws Exception {
        String path = plug(0);
        WiiRemote remote = open(path);
        remote.rumble(true);
        awaitHelperState(0, "mode 0x33 rumble 1 leds 1");

        remote.close();
        // The remote takes the reports that close wrote on its own thread, a moment later.
        awaitHelperState(0, "mode 0x30 rumble 0 leds 1");

        Process child = new ProcessBuilder(new File(System.getProperty("java.home"), "bin/java").getPath(),
                "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp",
                System.getProperty("herd.testClassPath"), ExitWithoutClose.class.getName(), path)
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        BufferedReader said = new BufferedReader(new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8));
        assertEquals("rumbling", said.readLine());
        assertTrue(child.waitFor(PATIENCE_MS, TimeUnit.MILLISECONDS));
        assertEquals(0, child.exitValue());
        awaitHelperState(0, "mode 0x30 rumble 0 leds 1");
    }

    /** A program that opens a remote, lets it rumble and exits without closing it. */
    static final class ExitWithoutClose {
        public static void main(String[] args) throws InterruptedException {
            for (FoundRemote found : WiiRemote.list()) {
                if (found.path().equals(args[0])) {
                    WiiRemote remote = WiiRemote.open(found).get();
                    remote.rumble(true);
                    RemoteState state = remote.state();
                    while (!state.rumbling()) {
                        state = remote.awaitChange(state, 100, TimeUnit.MILLISECONDS);
                    }
                    System.out.println("rumbling");
                    System.out.flush();
                    System.exit(0);
                }
            }
            System.exit(1);
        }
    }
}
