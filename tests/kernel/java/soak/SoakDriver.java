import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/**
 * The soak's JVM: starts the device helper's seeded script, drives Herdpoint on this thread
 * and each handset class on a thread of its own, answers the helper's requests, and at the
 * end prints the figures and exits with 1 when one of them breaks its rule.
 *
 * <pre>java SoakDriver SEED SECONDS HELPER WITNESS_FILE</pre>
 */
public final class SoakDriver {
    private static final int RING_CAPACITY = 1023;

    private final CallTimes times = new CallTimes();
    private final Map<String, MouseTally> mice = new TreeMap<>();
    private final Map<Integer, String> productOfButtons = new ConcurrentHashMap<>();
    private final Map<String, Integer> remoteEvents = new TreeMap<>();
    private final BlockingQueue<String> requests = new LinkedBlockingQueue<>();
    private final HerdpointEvent event = new HerdpointEvent();
    private String[] names = new String[0];
    private Writer answers;
    private long ringExpected;
    private long ringObserved;
    private long ringQueued = -1;
    private long ringDelivered;
    private long ringExpectedNow;
    private int ringRounds;
    private long run;
    private long longestRun;
    private long runsAtCapacity;
    private int rescans;
    private int countMismatches;
    private boolean stalled;

    private void answer(String line) throws IOException {
        answers.write(line + "\n");
        answers.flush();
    }

    private int init() {
        long start = System.nanoTime();
        int count = Herdpoint.Init();
        times.record("Herdpoint.Init", start);
        names = new String[Math.max(count, 0)];
        for (int i = 0; i < names.length; i++) {
            long nameStart = System.nanoTime();
            names[i] = Herdpoint.DeviceName(i);
            times.record("Herdpoint.DeviceName", nameStart);
            tally(names[i]);
        }
        return count;
    }

    private void quit() {
        for (String name : names) {
            tally(name).closed(name);
        }
        long start = System.nanoTime();
        Herdpoint.Quit();
        times.record("Herdpoint.Quit", start);
        names = new String[0];
    }

    private MouseTally tally(String name) {
        return mice.computeIfAbsent(name == null ? "(no name)" : name, n -> new MouseTally());
    }

    /** One PollEvent; false when it had no event. */
    private boolean pollOnce() {
        long start = System.nanoTime();
        boolean got = Herdpoint.PollEvent(event);
        times.record("Herdpoint.PollEvent", start);
        if (!got) {
            run = 0;
            return false;
        }
        run++;
        longestRun = Math.max(longestRun, run);
        if (run == RING_CAPACITY) {
            runsAtCapacity++;
        }
        String name = event.device >= 0 && event.device < names.length ? names[event.device] : null;
        MouseTally mouse = tally(name);
        if (event.type == HerdpointEvent.DISCONNECT) {
            mouse.unplugged(name);
            return true;
        }
        mouse.delivered++;
        if (event.type == HerdpointEvent.BUTTON) {
            mouse.buttonsDelivered++;
            mouse.remember("button " + event.item + (event.value != 0 ? " down" : " up"));
            mouse.button(event.item, event.value != 0);
        } else {
            ringDelivered++;
        }
        return true;
    }

    /** Polls until PollEvent has read every device to its end and found nothing. */
    private void drain() {
        while (pollOnce()) {
            // every event is tallied in pollOnce
        }
    }

    private boolean handle(String request) throws IOException {
        String[] words = request.split(" ");
        switch (words[0]) {
            case "pause":
                drain();
                answer("paused");
                break;
            case "stall":
                drain();
                stalled = true;
                answer("stalled");
                break;
            case "peek":
                drain();
                if (ringQueued >= 0) {
                    ringRounds++;
                    if (ringQueued - ringDelivered != ringExpectedNow) {
                        System.out.printf("  ring round %d: queued %d, delivered %d, expected drop %d%n", ringRounds,
                                ringQueued, ringDelivered, ringExpectedNow);
                    }
                    ringObserved += ringQueued - ringDelivered;
                    ringQueued = -1;
                }
                answer("peeked");
                break;
            case "resume":
                stalled = false;
                break;
            case "rescan": {
                quit();
                int count = init();
                rescans++;
                if (count != Integer.parseInt(words[1])) {
                    countMismatches++;
                }
                answer("rescanned " + count);
                break;
            }
            case "ring":
                ringQueued = Long.parseLong(words[1]);
                ringExpectedNow = Long.parseLong(words[2]);
                ringExpected += Long.parseLong(words[2]);
                ringDelivered = 0;
                break;
            case "remote":
                remote(words);
                break;
            case "step":
                tally(words[2]).remember("step " + words[1]);
                break;
            case "mouse": {
                MouseTally mouse = tally(words[1]);
                mouse.sent = Long.parseLong(words[3]);
                mouse.buttonsSent = Long.parseLong(words[5]);
                mouse.lastBurst = Long.parseLong(words[7]);
                mouse.unreadAtUnplug = words[9].equals("1");
                break;
            }
            case "done":
                quit();
                return false;
            default:
                System.out.println("helper: " + request);
                break;
        }
        return true;
    }

    private void remote(String[] words) {
        String what = words[2].equals("fault") ? "fault " + words[3] : words[2].equals("gone") ? "gone " + words[3] : words[2];
        remoteEvents.merge(what, 1, Integer::sum);
        if (words[2].equals("plugged")) {
            productOfButtons.put(Integer.decode(words[4]), words[3]);
        }
    }

    private void readWitness(Path file) throws IOException {
        if (!Files.exists(file)) {
            return;
        }
        for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
            String[] words = line.split(" ");
            if (!mice.containsKey(words[0])) {
                continue;
            }
            MouseTally mouse = mice.get(words[0]);
            mouse.read += Long.parseLong(words[2]);
            mouse.buttonsRead += Long.parseLong(words[4]);
            mouse.dropMarks += Long.parseLong(words[6]);
            mouse.afterDrop += Long.parseLong(words[8]);
            mouse.afterDropButtons += Long.parseLong(words[10]);
        }
    }

    private int run(long seed, int seconds, String helperPath, Path witness) throws Exception {
        ProcessBuilder builder = new ProcessBuilder(helperPath, "--soak", Long.toString(seed), Integer.toString(seconds))
                .redirectError(ProcessBuilder.Redirect.INHERIT);
        builder.environment().remove("LD_PRELOAD");
        Process helper = builder.start();
        answers = new OutputStreamWriter(helper.getOutputStream(), StandardCharsets.UTF_8);
        Thread reader = new Thread(() -> {
            try (BufferedReader lines = new BufferedReader(
                    new InputStreamReader(helper.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = lines.readLine()) != null;) {
                    requests.add(line);
                }
            } catch (IOException e) {
                requests.add("note the helper's output broke: " + e);
            }
            requests.add("ended");
        }, "helper-lines");
        reader.setDaemon(true);
        reader.start();
        ProcessFigures start = ProcessFigures.now();

        List<HandsetSessions> handsets = new ArrayList<>();
        List<Thread> threads = new ArrayList<>();
        for (String className : new String[] {"gesture.Handset", "gesture.Handset2"}) {
            HandsetSessions sessions = new HandsetSessions(className, times, productOfButtons, seed + threads.size());
            handsets.add(sessions);
            Thread thread = new Thread(sessions, className);
            threads.add(thread);
            thread.start();
        }

        long warmUpEnd = System.nanoTime() + TimeUnit.SECONDS.toNanos(Math.max(5, seconds / 10));
        long halfTime = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds / 2);
        ProcessFigures warm = null;
        ProcessFigures half = null;
        boolean helperEnded = false;
        for (boolean going = true; going;) {
            String request = stalled ? requests.poll(100, TimeUnit.MILLISECONDS) : requests.poll();
            if (request != null) {
                if (request.equals("ended")) {
                    helperEnded = true;
                    quit();
                    break;
                }
                going = handle(request);
            } else if (!stalled) {
                for (int i = 0; i < 64 && pollOnce(); i++) {
                    // every event is tallied in pollOnce
                }
            }
            if (warm == null && System.nanoTime() > warmUpEnd) {
                warm = ProcessFigures.now();
            }
            if (half == null && System.nanoTime() > halfTime) {
                half = ProcessFigures.now();
            }
        }
        for (HandsetSessions sessions : handsets) {
            sessions.stop();
        }
        for (Thread thread : threads) {
            thread.join();
        }
        if (!helperEnded) {
            answer("bye");
        }
        int helperStatus = helper.waitFor();
        readWitness(witness);
        ProcessFigures end = ProcessFigures.now();
        warm = warm == null ? start : warm;
        return report(start, warm, half == null ? warm : half, end, handsets, helperStatus, helperEnded);
    }

    private int report(ProcessFigures start, ProcessFigures warm, ProcessFigures half, ProcessFigures end,
            List<HandsetSessions> handsets, int helperStatus, boolean helperEnded) {
        List<String> broken = new ArrayList<>();
        System.out.println("== mice (events: sent by the helper, read from the kernel by the library, delivered to Java)");
        System.out.printf("  %-16s %7s %7s %9s %7s %-15s %5s %6s %5s %9s %7s %7s %7s%n", "mouse", "sent", "read",
                "delivered", "kernel", "why", "drops", "cutoff", "ring", "buttons", "b-read", "b-java", "no-rel");
        long sent = 0;
        long kernel = 0;
        long cutOff = 0;
        long ring = 0;
        long noRelease = 0;
        for (Map.Entry<String, MouseTally> entry : mice.entrySet()) {
            MouseTally m = entry.getValue();
            if (m.sent == 0 && m.read == 0 && m.delivered == 0) {
                continue;
            }
            String why = m.kernelLossCause();
            System.out.printf("  %-16s %7d %7d %9d %7d %-15s %5d %6d %5d %9d %7d %7d %7d%n", entry.getKey(), m.sent,
                    m.read, m.delivered, m.kernelLoss(), why == null ? "UNEXPLAINED" : why, m.dropMarks, m.afterDrop,
                    m.ringLoss(), m.buttonsSent, m.buttonsRead, m.buttonsDelivered, m.pressesWithoutRelease);
            if (why == null) {
                broken.add("the kernel lost events of " + entry.getKey() + " that nothing explains (unplugged "
                        + m.disconnects + " times; last: " + m.lastSteps() + ")");
            }
            if (m.ringLoss() < 0) {
                broken.add("Java got motion events of " + entry.getKey() + " that the library never read");
            }
            sent += m.sent;
            kernel += m.kernelLoss();
            cutOff += m.afterDrop;
            ring += m.ringLoss();
            noRelease += m.pressesWithoutRelease;
        }
        System.out.printf("  total: sent %d; lost in the kernel %d (its buffer overflowed or the mouse was unplugged"
                + " unread); discarded by the library as cut off by an overflow %d; dropped by the ring %d (expected"
                + " %d); longest run of events %d, runs that filled the ring %d%n", sent, kernel, cutOff, ring,
                ringExpected, longestRun, runsAtCapacity);
        System.out.printf("  ring rounds %d: the ring dropped %d of the events they queued, expected %d%n", ringRounds,
                ringObserved, ringExpected);
        if (ring != ringExpected || ringObserved != ringExpected) {
            broken.add("the ring dropped " + ring + " motion events, its documented drop explains " + ringExpected);
        }
        System.out.printf("  button presses without their release: %d%n", noRelease);
        if (noRelease != 0) {
            broken.add(noRelease + " button presses without their release");
        }
        System.out.printf("  rescans %d, Init counts other than the mice present %d%n", rescans, countMismatches);
        if (countMismatches != 0) {
            broken.add(countMismatches + " Init counts other than the mice present");
        }

        System.out.println("== remotes (the helper's events: plugged, gone, faults)");
        System.out.println("  " + remoteEvents);
        for (HandsetSessions sessions : handsets) {
            System.out.print(sessions.figures());
        }
        System.out.println("== longest single call of each export");
        System.out.print(times.table());
        System.out.println("== process (start, after warm-up, at half-time, end)");
        System.out.printf("  open descriptors %d, %d, %d, %d; on devices %d, %d, %d, %d%n", start.descriptors,
                warm.descriptors, half.descriptors, end.descriptors, start.deviceDescriptors, warm.deviceDescriptors,
                half.deviceDescriptors, end.deviceDescriptors);
        if (end.deviceDescriptors > 0) {
            System.out.println("  devices still open at the end: " + end.devicesOpen);
        }
        System.out.printf("  resident anonymous memory %.1f, %.1f, %.1f, %.1f MiB; committed by the JVM itself %.1f,"
                + " %.1f, %.1f, %.1f MiB; growth in the second half beyond the JVM's own %.1f MiB%n",
                start.residentKiB / 1024.0, warm.residentKiB / 1024.0, half.residentKiB / 1024.0,
                end.residentKiB / 1024.0, start.jvmCommittedKiB / 1024.0, warm.jvmCommittedKiB / 1024.0,
                half.jvmCommittedKiB / 1024.0, end.jvmCommittedKiB / 1024.0, end.unaccountedGrowthKiB(half) / 1024.0);
        if (end.descriptors > start.descriptors || end.deviceDescriptors != 0) {
            broken.add("open descriptors grew");
        }
        if (end.unaccountedGrowthKiB(half) > ProcessFigures.RESIDENT_SLACK_KIB) {
            broken.add("resident memory grew in the second half by more than " + ProcessFigures.RESIDENT_SLACK_KIB
                    + " KiB beyond the JVM's own");
        }
        if (helperStatus != 0 || helperEnded) {
            broken.add("the device helper ended early (status " + helperStatus + ")");
        }
        for (String rule : broken) {
            System.out.println("BROKEN: " + rule);
        }
        System.out.println(broken.isEmpty() ? "soak: every rule held" : "soak: " + broken.size() + " rules broken");
        return broken.isEmpty() ? 0 : 1;
    }

    public static void main(String[] args) throws Exception {
        int status = new SoakDriver().run(Long.parseLong(args[0]), Integer.parseInt(args[1]), args[2], Paths.get(args[3]));
        System.out.flush();
        System.exit(status);
    }
}
