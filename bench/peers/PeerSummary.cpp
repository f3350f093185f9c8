// The peer rows of the benchmark table, from the lines the peer programs printed (standard
// input) and the time logs of their runs in DIR. A row whose measures are missing is left
// out, with a word on standard error.
//   peer_summary DIR < LINES
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

#include "PeerMeasures.h"
#include "ResultTable.h"

namespace {

// Prints the table block by block: a public method checks that its groups were measured, then
// hands rows to printRow with a label, the measured figure, the figure it is held against, a unit,
// a bound and the goal in words. The check has to come first, because the figures of PeerMeasures
// throw for a group that was not read. Rows marked as information carry the bound -1.0. The bound
// and the goal text are separate arguments, so a changed goal has to be changed in both.
class PeerRows {
 public:
  // Keeps a reference, so the measures must outlive this object.
  explicit PeerRows(const PeerMeasures& measures) : measures_(measures) {}

  // Pairs our reader with two peers, JInput and the plain evdev reader, at four rows a pair; the
  // delivered shares follow outside the loops, so a missing peer costs a library its comparisons
  // but not its own share.
  void mice() {
    const Library ours[] = {{"mouse.herd", "Herdpoint"}};
    const Library peers[] = {{"mouse.jinput", "JInput"}, {"mouse.evdev", "plain evdev reader"}};
    for (const Library& library : ours) {
      if (!runs({library.group})) continue;
      // The count comes from the first run read of the group and stands for all its rounds.
      std::string rate = " (" + std::to_string(measures_.sentPerRound(library.group)) + " paced events a round)";
      for (const Library& peer : peers) {
        if (!runs({peer.group})) continue;
        // One side has to be a std::string: comparing two const char* would compare addresses, not
        // the text.
        bool jinput = peer.group == std::string("mouse.jinput");
        // The CPU bound depends on the peer: at 10 us per event for JInput the goal is at most 4
        // us, while at 10 us for the plain reader it is at most 15 us. The goal text below repeats
        // the same two factors.
        double bound = jinput ? 0.4 : 1.5;
        std::string versus = library.name + std::string(" vs ") + peer.name;
        std::string goal = "<= " + std::string(jinput ? "0.4x " : "1.5x ") + peer.name;
        printRow({"mouse motion: CPU per delivered event, reading thread: " + versus + rate,
                  measures_.threadCpuUs(library.group), measures_.threadCpuUs(peer.group), "us", bound, goal});
        printRow({"mouse motion: CPU per delivered event, whole process: " + versus,
                  measures_.processCpuUs(library.group), measures_.processCpuUs(peer.group), "us", bound, goal});
        // The 99th percentile is the goal and the median is information: a rare stall shows in the
        // first and can vanish in the second.
        printRow({"mouse motion: latency p99, write to arrival: " + versus, measures_.latencyUs(library.group, 0.99),
                  measures_.latencyUs(peer.group, 0.99), "us", 1.0, "no worse than " + std::string(peer.name)});
        printRow({"mouse motion: latency median: " + versus, measures_.latencyUs(library.group, 0.5),
                  measures_.latencyUs(peer.group, 0.5), "us", -1.0, "(information)"});
      }
    }
    // Shares are held against 100 %, so the bound 1.0 asks for every event sent; the peers' shares
    // are printed without a goal.
    delivered("mouse.herd", "Herdpoint", 1.0, "100% delivered");
    delivered("mouse.session", "MouseSession", 1.0, "100% delivered");
    delivered("mouse.jinput", "JInput (default 32-event queue)", -1.0, "(information)");
    delivered("mouse.evdev", "plain evdev reader", -1.0, "(information)");
    delivered("mouse.jvm_reader", "a Java reader (one JNI read() a poll)", -1.0, "(information)");
  }

  // The goals of MouseSession over herdinput against the plain reader and JInput, and what its
  // pieces cost: the native side alone (herdinput called directly), the session's own reading
  // thread, the program's polling thread, the JVM at rest.
  void session() {
    const char* reader = "mouse.evdev";
    // All three groups must be there or the whole block is left out, the rows of the native runs
    // included. The session's cost is split over two groups: the reading thread is in
    // mouse.session_collector, the program's thread and the whole process are in mouse.session.
    if (!runs({"mouse.session", "mouse.session_collector", reader})) return;
    std::string rate = " (" + std::to_string(measures_.sentPerRound("mouse.session")) + " paced events a round)";
    printRow({"MouseSession: CPU per event, the session's reading thread (herd-mice, native: drains the kernel into "
              "its ring) vs plain evdev reader" + rate,
              measures_.threadCpuUs("mouse.session_collector"), measures_.threadCpuUs(reader), "us", 1.2,
              "<= 1.2x reader"});
    printRow({"MouseSession: CPU per event, the program's thread (poll() with 1 ms idle, taking the ring's records) vs "
              "plain evdev reader",
              measures_.threadCpuUs("mouse.session"), measures_.threadCpuUs(reader), "us", 1.2, "<= 1.2x reader"});
    printRow({"MouseSession: CPU per event, whole process vs plain evdev reader", measures_.processCpuUs("mouse.session"),
              measures_.processCpuUs(reader), "us", -1.0, "(information)"});
    // Asked with hasRuns and not runs, so a missing resting JVM drops this row without a word on
    // standard error.
    if (measures_.hasRuns("rest.bare")) {
      // The resting figure is CPU time per second. A whole core is 1000000 us a second, so
      // dividing by 1e4 gives percent: 2500 us is 0.25 %.
      double restUs = measures_.processCpuUs("rest.bare");
      printRow({"MouseSession: CPU per event, whole process less a bare JVM at rest (" + format(restUs / 1e4) +
                    " % of a core) in the run's time, vs plain evdev reader",
                measures_.processCpuBeyondRestUs("mouse.session", restUs), measures_.processCpuUs(reader), "us", -1.0,
                "(information)"});
    }
    if (runs({"mouse.jinput"})) {
      printRow({"MouseSession: CPU per event, whole process vs JInput", measures_.processCpuUs("mouse.session"),
                measures_.processCpuUs("mouse.jinput"), "us", 0.2, "<= 0.2x JInput"});
    }
    // This goal is a distance, not a factor: with the reader at 200 us the bound of 500 us puts
    // the limit at 700 us. A factor would say little where the reader's latency is small.
    printRow({"MouseSession: latency p99, write to poll() vs plain evdev reader", measures_.latencyUs("mouse.session", 0.99),
              measures_.latencyUs(reader, 0.99), "us", 500.0, "<= reader + 0.5 ms", GoalKind::WithinMargin});
    printRow({"MouseSession: latency median vs plain evdev reader", measures_.latencyUs("mouse.session", 0.5),
              measures_.latencyUs(reader, 0.5), "us", -1.0, "(information)"});
    const Library natives[] = {{"mouse.native_wait", "herdinput called directly, collect waiting as a listener thread does"},
                               {"mouse.native_poll", "herdinput called directly, collect with 1 ms idle as poll()"},
                               {"mouse.native_poll_pace1", "the same, herd-mice paced at 1 ms while input streams"},
                               {"mouse.native_poll_pace4", "the same, herd-mice paced at 4 ms while input streams"}};
    // The four native runs are independent of each other; one that was not measured is skipped and
    // the next is still tried.
    for (const Library& native : natives) {
      if (!runs({native.group})) continue;
      printRow({std::string(native.name) + ": CPU per event of herd-mice vs plain evdev reader",
                measures_.threadCpuUs(native.group), measures_.threadCpuUs(reader), "us", -1.0, "(information)"});
      // The collecting thread's time is in a group of its own, named after the native group. The
      // string is a named local because runs() takes the pointer from c_str(), which has to stay
      // valid through the call.
      std::string caller = std::string(native.group) + "_caller";
      // The whole-process row below reads the native group itself, yet it is printed just when the
      // collecting thread was measured too.
      if (runs({caller.c_str()})) {
        printRow({std::string(native.name) + ": CPU per event of the collecting thread vs plain evdev reader",
                  measures_.threadCpuUs(caller), measures_.threadCpuUs(reader), "us", -1.0, "(information)"});
        printRow({std::string(native.name) + ": CPU per event, whole process vs plain evdev reader",
                  measures_.processCpuUs(native.group), measures_.processCpuUs(reader), "us", -1.0, "(information)"});
      }
      // The medians are put in the label and the 99th percentiles in the columns, so one row tells
      // both.
      printRow({std::string(native.name) + ": latency p99 (median " + format(measures_.latencyUs(native.group, 0.5)) +
                    " us) vs plain evdev reader (" + format(measures_.latencyUs(reader, 0.5)) + " us)",
                measures_.latencyUs(native.group, 0.99), measures_.latencyUs(reader, 0.99), "us", 500.0,
                "<= reader + 0.5 ms", GoalKind::WithinMargin});
    }
  }

  // The floor of any Java library: the plain reader's loop in Java, one JNI read() a poll and
  // nothing else, against the plain reader, JInput and MouseSession.
  void javaFloor() {
    const char* floor = "mouse.jvm_reader";
    const char* reader = "mouse.evdev";
    // The two groups that nearly every row here needs; JInput and MouseSession are asked for
    // later, so that their absence costs one row and not the block.
    if (!runs({floor, reader})) return;
    const std::string name = "a Java reader of the mouse (one JNI read() a poll into a direct buffer, 1 ms idle)";
    printRow({name + ": CPU per event, its thread vs plain evdev reader", measures_.threadCpuUs(floor),
              measures_.threadCpuUs(reader), "us", -1.0, "(information)"});
    printRow({name + ": CPU per event, whole process vs plain evdev reader", measures_.processCpuUs(floor),
              measures_.processCpuUs(reader), "us", -1.0, "(information)"});
    if (runs({"mouse.jinput"})) {
      printRow({name + ": CPU per event, whole process vs JInput", measures_.processCpuUs(floor),
                measures_.processCpuUs("mouse.jinput"), "us", -1.0, "(information: the floor under 0.2x JInput)"});
    }
    if (runs({"mouse.session"})) {
      // The Java reader is the reference here and no longer the measured side, so the figure shows
      // what MouseSession spends in relation to the least a Java reader needs.
      printRow({"MouseSession: CPU per event, whole process vs " + name, measures_.processCpuUs("mouse.session"),
                measures_.processCpuUs(floor), "us", -1.0, "(information)"});
    }
    printRow({name + ": latency p99 (median " + format(measures_.latencyUs(floor, 0.5)) + " us) vs plain evdev reader (" +
                  format(measures_.latencyUs(reader, 0.5)) + " us)",
              measures_.latencyUs(floor, 0.99), measures_.latencyUs(reader, 0.99), "us", -1.0, "(information)"});
  }

  // Two mice at the highest rate the plain reader takes without loss, drained once per frame.
  void twoMice() {
    // Pair runs are kept in a map of their own, so hasPairs is asked here; runs() would look among
    // the RUN lines. Both groups are required, since the later rows refer to the reader's sums.
    if (!measures_.hasPairs("pair.evdev") || !measures_.hasPairs("pair.session")) {
      missing("pair.evdev or pair.session");
      return;
    }
    // The conditional gives a vector by value, which the loop keeps alive to its end. Without
    // probe runs it is empty and nothing is printed. The probes go to standard error and stay out
    // of the table.
    for (const PairRun& probe : measures_.hasPairs("pair.evdev_probe") ? measures_.pairs("pair.evdev_probe")
                                                                        : std::vector<PairRun>{}) {
      std::fprintf(stderr, "peer_summary: plain reader, two mice at %lld/s each: %lld and %lld of %lld, %lld and %lld losses\n",
                   static_cast<long long>(probe.rate), static_cast<long long>(probe.delivered[0]),
                   static_cast<long long>(probe.delivered[1]), static_cast<long long>(probe.sent),
                   static_cast<long long>(probe.losses[0]), static_cast<long long>(probe.losses[1]));
    }
    // Added up before any share is taken, so a run weighs by its events: 90 of 100 and 1000 of
    // 1000 give 1090 of 1100, about 99.1 %, not the mean 95 %.
    PairSum reader = sum(measures_.pairs("pair.evdev"));
    PairSum session = sum(measures_.pairs("pair.session"));
    std::string rates = session.describe();
    printRow({"plain evdev reader, " + reader.describe() + ": events delivered, both mice (kernel losses: " +
                  std::to_string(reader.losses[0] + reader.losses[1]) + ")",
              reader.deliveredPercent(), 100.0, "%", -1.0, "(information)", GoalKind::RatioAtLeast});
    // The mice are judged one by one, because a sum over both would let a loss on one hide behind
    // the other. The count sent is per mouse and so serves as the divisor for either.
    for (int at = 0; at < 2; ++at) {
      printRow({"MouseSession, " + rates + ", drainPackets() once per 16 ms frame, a second run once the JVM's compilers are done: mouse " + std::to_string(at + 1) +
                    " packets delivered of " + std::to_string(session.sent),
                100.0 * session.delivered[at] / session.sent, 100.0, "%", 1.0, "100%", GoalKind::RatioAtLeast});
    }
    printRow({"MouseSession, two mice: droppedPackets, both mice, vs the plain reader's kernel losses",
              session.lost(),
              reader.lost(), "packets", 0.0, "none dropped",
              GoalKind::WithinMargin});
    // The further pair runs are optional and asked for with hasPairs, so nothing is said when they
    // are absent.
    if (measures_.hasPairs("pair.session_cold")) {
      PairSum cold = sum(measures_.pairs("pair.session_cold"));
      printRow({"the same, the run before (the JVM's first of drainPackets(), its compilers at work), " + cold.describe() +
                    ": droppedPackets, both mice (information)",
                cold.lost(), reader.lost(),
                "packets", -1.0, "(information)"});
    }
    // Both halves are needed: the session's drops are held against the losses of the reader that
    // ran beside it, not of the reader that ran alone above.
    if (measures_.hasPairs("pair.session_beside") && measures_.hasPairs("pair.evdev_beside")) {
      PairSum beside = sum(measures_.pairs("pair.session_beside"));
      PairSum besideReader = sum(measures_.pairs("pair.evdev_beside"));
      printRow({"the same, a third run with a plain evdev reader of the same mice beside it in a process of its own, " +
                    beside.describe() + ": the session's droppedPackets vs that reader's kernel losses (information)",
                beside.lost(),
                besideReader.lost(), "packets", -1.0, "(information)"});
    }
    // The thread row and the process row both come from the collector's pair lines, so the two
    // figures belong to the same runs.
    if (measures_.hasPairs("pair.session_collector")) {
      PairSum collector = sum(measures_.pairs("pair.session_collector"));
      printRow({"MouseSession, two mice: CPU per event, herd-mice thread (native) vs plain evdev reader",
                collector.threadUsPerEvent(), reader.threadUsPerEvent(), "us", -1.0, "(information)"});
      printRow({"MouseSession, two mice: CPU per event, whole process vs plain evdev reader",
                collector.processUsPerEvent(), reader.processUsPerEvent(), "us", -1.0, "(information)"});
    }
  }

  // The remotes at rest and a remote open and still, against a bare JVM at rest and a C hidapi
  // reader of the same still remote, all in the same machine.
  void remotesAtRest() {
    // The bare JVM is the reference of the resting rows and is also taken off the open remote's
    // process time, so without it the whole block is left out.
    if (!runs({"rest.bare"})) return;
    double bare = measures_.processCpuUs("rest.bare");
    printRow({"a bare JVM at rest (no library, nothing read): whole process CPU per second", bare, 0.0, "us", -1.0,
              "(information: " + format(bare / 1e4) + " % of a core)"});
    // The margin of 1000 us is per second of run, and 1000 of 1000000 us is 0.1 % of a core. A
    // ratio to the bare JVM would be a poor goal, since that figure may itself be small.
    if (runs({"rest.remotes_api"})) {
      printRow({"herd.input loaded (WiiRemote.list() once), no remote: whole process CPU per second vs a bare JVM "
                "at rest (goal: at most 0.1 % of a core, 1000 us a second, above it)",
                measures_.processCpuUs("rest.remotes_api"), bare, "us", 1000.0, "<= bare JVM + 0.1 % of a core",
                GoalKind::WithinMargin});
    }
    if (runs({"rest.remotes_watcher"})) {
      printRow({"the same with a RemoteWatcher waiting, no remote: whole process CPU per second vs a bare JVM at rest",
                measures_.processCpuUs("rest.remotes_watcher"), bare, "us", 1000.0, "<= bare JVM + 0.1 % of a core",
                GoalKind::WithinMargin});
    }
    // From here on the unit is one report and no longer one second, and both readers of the still
    // remote are needed.
    if (!runs({"still.herd", "still.hidapi"})) return;
    printRow({"a remote open and still (100 Hz reports), nothing reading its state: WiiRemote's reading thread, CPU "
              "per report vs hidapi's blocking reader",
              measures_.threadCpuUs("still.herd"), measures_.threadCpuUs("still.hidapi"), "us", 1.2, "<= 1.2x hidapi"});
    // At 100 Hz a report stands for 10 ms, so the resting time per second is divided by 100 for
    // the label: 3000 us a second is 30 us per report. The row itself subtracts by the measured
    // wall time of the run, not by this figure.
    printRow({"the same, whole process CPU per report, less a bare JVM at rest (" + format(bare / 1e2) +
                  " us per 10 ms) vs the hidapi reader's process",
              measures_.processCpuBeyondRestUs("still.herd", bare), measures_.processCpuUs("still.hidapi"), "us", -1.0,
              "(information)"});
    // Printed beside the row before, so that the resting JVM's part of the cost can be seen as the
    // difference of the two.
    printRow({"the same, whole process CPU per report, the JVM at rest included, vs the hidapi reader's process",
              measures_.processCpuUs("still.herd"), measures_.processCpuUs("still.hidapi"), "us", -1.0,
              "(information)"});
    // All three layers must be there, as they are read against each other: the step from one to
    // the next is the cost of what that layer adds.
    if (runs({"still.herd_native", "still.herd_session", "still.herd_device"})) {
      // herdinput called directly in a C program, layer by layer: what of the reading thread's
      // cost is whose, and what running in a JVM's process adds.
      const std::pair<const char*, const char*> layers[] = {
          {"still.herd_native", "the same reading thread in a C program without a JVM (herdinput called directly)"},
          {"still.herd_session", "herdinput's reads on a C program's own thread (remoteRead: no reading thread, no "
                                 "mailbox)"},
          {"still.herd_device", "herdinput's HID device layer alone in a C program (hidRead, in hidapi's report "
                                "mode)"}};
      // The same reference for all layers, which makes their ratios comparable: with hidapi at 10
      // us, layers at 11 and 13 us print against the same 10.
      for (const auto& layer : layers) {
        printRow({std::string(layer.second) + " vs hidapi's blocking reader", measures_.threadCpuUs(layer.first),
                  measures_.threadCpuUs("still.hidapi"), "us", -1.0, "(information)"});
      }
      // Same thread work on both sides, so the difference is what comes with the JVM's process.
      printRow({"WiiRemote's reading thread vs the same thread in a C program without a JVM",
                measures_.threadCpuUs("still.herd"), measures_.threadCpuUs("still.herd_native"), "us", -1.0,
                "(information)"});
    }
    if (runs({"still.hidapi_again"})) {
      // hidapi's reader once more right after WiiRemote's rows: how far the machine drifts within
      // a pass between the two figures of the goal.
      printRow({"the same reading thread vs hidapi's blocking reader run again right after WiiRemote's rows in "
                "each pass",
                measures_.threadCpuUs("still.herd"), measures_.threadCpuUs("still.hidapi_again"), "us", -1.0,
                "(information)"});
      // Compares hidapi with itself: a ratio far from 1 means the machine changed during the pass,
      // and the goal row above is then to be read with care.
      printRow({"hidapi's blocking reader right after WiiRemote's rows vs at the start of the pass, CPU per report",
                measures_.threadCpuUs("still.hidapi_again"), measures_.threadCpuUs("still.hidapi"), "us", -1.0,
                "(information)"});
    }
    // Last in the block, so returning here drops just the two rows about a JVM beside the reader.
    if (!runs({"still.hidapi_jvm"})) return;
    // Any program beside a JVM in this machine runs slower; the same reader shows by how much.
    printRow({"the same reading thread vs hidapi's blocking reader while a bare JVM rests beside it in the machine",
              measures_.threadCpuUs("still.herd"), measures_.threadCpuUs("still.hidapi_jvm"), "us", -1.0,
              "(information)"});
    printRow({"hidapi's blocking reader with a bare JVM at rest beside it vs alone, CPU per report",
              measures_.threadCpuUs("still.hidapi_jvm"), measures_.threadCpuUs("still.hidapi"), "us", -1.0,
              "(information)"});
  }

  // Four remotes at 100 Hz at once, every report counted by its number.
  void fourRemotes() {
    // Does not ask for hidapi's run, which serves as a reference for the CPU row alone.
    if (!runs({"four.herd"})) return;
    printRow({"four remotes streaming at 100 Hz at once: reports delivered of those sent (" +
                  std::to_string(measures_.sentPerRound("four.herd")) + " in the first pass)",
              measures_.deliveredPercent("four.herd"), 100.0, "%", 1.0, "100% delivered", GoalKind::RatioAtLeast});
    // The fallback of 0.0 keeps the row when hidapi was not measured; asking for its figure
    // without the check would throw.
    printRow({"four remotes at 100 Hz: CPU per report, their four reading threads (information)",
              measures_.threadCpuUs("four.herd"), hasHidapi() ? measures_.threadCpuUs("reports.hidapi") : 0.0, "us",
              -1.0, "(information, vs hidapi's reader of one)"});
  }

  // A session open with nothing moving, against a bare JVM at rest in the same machine.
  void atRest() {
    // Both runs are needed, since the resting session is judged by what it adds to the bare JVM.
    if (!runs({"rest.session", "rest.bare"})) return;
    double bare = measures_.processCpuUs("rest.bare");
    printRow({"MouseSession open, nothing moving: whole process CPU per second vs a bare JVM at rest (goal: at most "
              "0.1 % of a core, 1000 us a second, above it)",
              measures_.processCpuUs("rest.session"), bare, "us", 1000.0, "<= bare JVM + 0.1 % of a core",
              GoalKind::WithinMargin});
    // Thread time is held against the time of a whole process here, so the two columns show
    // proportion and are no like-for-like comparison.
    printRow({"MouseSession open, nothing moving: its reading thread (herd-mice), CPU per second", 
              measures_.threadCpuUs("rest.session"), bare, "us", -1.0, "(information, vs the bare JVM's process)"});
    // Tells whether the cost goes away with the session: a figure near the bare JVM's means that
    // little is left running once it is closed.
    if (runs({"rest.closed"})) {
      printRow({"the same JVM with the session closed: whole process CPU per second vs a bare JVM at rest",
                measures_.processCpuUs("rest.closed"), bare, "us", -1.0, "(information)"});
    }
  }

  // These groups come from COUNT lines, summed over the passes, and not from RUN lines; clicks()
  // makes its own check for each.
  void buttons() {
    clicks("clicks.herd", "Herdpoint", 1.0, "100% delivered");
    clicks("clicks.session", "MouseSession", 1.0, "100% delivered");
    clicks("clicks.jinput", "JInput", -1.0, "(information)");
    clicks("clicks.evdev", "plain evdev reader", -1.0, "(information)");
    clicks("clicks.jvm_reader", "a Java reader (one JNI read() a poll)", -1.0, "(information)");
  }

  void listing() {
    // JInput is required along with our own time, so the floor row below is left out as well when
    // JInput was not measured.
    if (!times({"list.herd", "list.jinput"})) return;
    printRow({"listing: Herdpoint.Init() vs JInput's default environment, first call in the JVM",
              measures_.timeMs("list.herd"), measures_.timeMs("list.jinput"), "ms", 0.2, "<= 0.2x JInput"});
    if (!times({"list.floor"})) return;
    printRow({"listing: Herdpoint.Init() vs opening every event device once (floor)", measures_.timeMs("list.herd"),
              measures_.timeMs("list.floor"), "ms", -1.0, "(information)"});
  }

  void remoteSetUp() {
    // Our own set-up time is required and each reference is then tried by itself, so one missing
    // reference leaves the other rows in place.
    if (!times({"setup.herd"})) return;
    if (times({"setup.sdl"})) {
      printRow({"remote set-up to the first correct acceleration: init() + x() vs SDL from SDL_Init "
                "(SDL reads no calibration)",
                measures_.timeMs("setup.herd"), measures_.timeMs("setup.sdl"), "ms", 0.2, "<= 0.2x SDL"});
    }
    if (times({"setup.floor"})) {
      printRow({"remote set-up: init() + x() vs hidapi open + status and memory-read round trips (floor)",
                measures_.timeMs("setup.herd"), measures_.timeMs("setup.floor"), "ms", 2.0, "<= 2x the floor"});
    }
    if (times({"setup.sdl_plug"})) {
      printRow({"remote set-up: init() + x() from the call vs SDL from plugging the remote in (hot-plug)",
                measures_.timeMs("setup.herd"), measures_.timeMs("setup.sdl_plug"), "ms", -1.0, "(information)"});
    }
  }

  void remoteReports() {
    // hidapi's run is the reference of every row in this block, so nothing can be printed without
    // it.
    if (!runs({"reports.hidapi"})) return;
    // The CPU goal is judged on the readers that wait for a report (as hidapi's read does), the
    // latency goal on the snapshot read again at once, which sees a state when it is readable;
    // polled every 1 ms, it adds what the poller idles.
    struct Reader {
      const char* group;
      const char* name;
      // Picks between the factor 1.5 and information for both CPU rows, the thread's and the
      // process's.
      bool cpuGoal;
      // Picks between a margin and information for both latency rows: 1000 us for the median, 2000
      // us for the 99th percentile.
      bool latencyGoal;
    };
    // The two flags are not set together for any reader: one that reads again at once spends CPU
    // to be quick, while one that waits or idles is judged on what it spends.
    for (const Reader& reader : {Reader{"reports.getter", "polling getter x()", true, false},
                                 Reader{"reports.snapshot_spin", "WiiRemote.state() read again at once", false, true},
                                 Reader{"reports.snapshot", "WiiRemote.state() polled every 1 ms", false, false},
                                 Reader{"reports.await", "WiiRemote.awaitChange()", true, false},
                                 Reader{"reports.sdl", "SDL sensor updates", false, false}}) {
      if (!runs({reader.group})) continue;
      std::string name = reader.name;
      // Bound and text follow the same flag, so a row cannot show a goal in words without its
      // number.
      double bound = reader.cpuGoal ? 1.5 : -1.0;
      std::string goal = reader.cpuGoal ? "<= 1.5x hidapi" : "(information)";
      printRow({"remote reports at 100 Hz: CPU per report, reading thread: " + name + " vs hidapi read",
                measures_.threadCpuUs(reader.group), measures_.threadCpuUs("reports.hidapi"), "us", bound, goal});
      printRow({"remote reports: CPU per report, whole process: " + name + " vs hidapi read",
                measures_.processCpuUs(reader.group), measures_.processCpuUs("reports.hidapi"), "us", bound, goal});
      // The margin kind is given even where the row is information. With hidapi's median at 300
      // us, the reader with the goal may take up to 1300 us.
      printRow({"remote reports: latency median, send to readable: " + name + " vs hidapi read",
                measures_.latencyUs(reader.group, 0.5), measures_.latencyUs("reports.hidapi", 0.5), "us",
                reader.latencyGoal ? 1000.0 : -1.0, reader.latencyGoal ? "within 1 ms of hidapi" : "(information)",
                GoalKind::WithinMargin});
      printRow({"remote reports: latency p99: " + name + " vs hidapi read", measures_.latencyUs(reader.group, 0.99),
                measures_.latencyUs("reports.hidapi", 0.99), "us", reader.latencyGoal ? 2000.0 : -1.0,
                reader.latencyGoal ? "within 2 ms of hidapi" : "(information)", GoalKind::WithinMargin});
    }
    // Where state()'s latency goes: to the reading thread's record (its arrival stamp), the rest
    // is the poller's.
    for (const Reader& reader : {Reader{"reports.snapshot_spin_kept", "state() read at once, its run", false, false},
                                 Reader{"reports.snapshot_kept", "state()'s run", false, false},
                                 Reader{"reports.await_kept", "awaitChange()'s run", false, false}}) {
      if (!runs({reader.group})) continue;
      std::string name = reader.name;
      printRow({"remote reports: latency median, send to the reading thread's record (" + name + ") vs hidapi read",
                measures_.latencyUs(reader.group, 0.5), measures_.latencyUs("reports.hidapi", 0.5), "us", -1.0,
                "(information)"});
      printRow({"remote reports: latency p99, send to the reading thread's record (" + name + ") vs hidapi read",
                measures_.latencyUs(reader.group, 0.99), measures_.latencyUs("reports.hidapi", 0.99), "us", -1.0,
                "(information)"});
    }
    // WiiRemote's own reading thread (herd-remote-1), whoever reads its states.
    for (const Reader& reader : {Reader{"reports.snapshot_spin_collector", "while state() is read at once", true,
                                        false},
                                 Reader{"reports.snapshot_collector", "while state() is polled", true, false},
                                 Reader{"reports.await_collector", "while awaitChange() waits", true, false}}) {
      if (!runs({reader.group})) continue;
      printRow({"remote reports at 100 Hz: CPU per report, WiiRemote's reading thread " + std::string(reader.name) +
                    " vs hidapi's reading thread",
                measures_.threadCpuUs(reader.group), measures_.threadCpuUs("reports.hidapi"), "us", 1.2,
                "<= 1.2x hidapi"});
    }
    // Optional and silent when absent. The figure is per 10 ms, the time between two reports at
    // 100 Hz, which puts it on the same scale as a cost per report.
    if (measures_.hasRuns("rest.jvm")) {
      printRow({"remote reports: a JVM at rest (its own threads, the reader asleep), whole process, per 10 ms "
                "vs hidapi read per report",
                measures_.processCpuUs("rest.jvm"), measures_.processCpuUs("reports.hidapi"), "us", -1.0,
                "(information)"});
    }
  }

 private:
  // A group name as it stands in the peer programs' lines, and the name the table shows for it.
  // The pointers are not owned; the code here fills them with string literals.
  struct Library {
    const char* group;
    const char* name;
  };

  // The runs of two mice of one group, added up.
  struct PairSum {
    // All start at zero, so a sum over no runs is valid. The count sent is per mouse, while
    // delivered and losses are kept for each mouse apart.
    std::int64_t rate = 0, runs = 0, sent = 0, delivered[2] = {0, 0}, losses[2] = {0, 0};
    std::int64_t threadNs = 0, processNs = 0, wallNs = 0;
    double lost() const { return static_cast<double>(losses[0] + losses[1]); }
    // The count sent is per mouse, so the full number is twice that and the factor is 50 instead
    // of 100: 900 and 1000 delivered of 1000 each give 50 * 1900 / 1000 = 95 %.
    double deliveredPercent() const { return sent > 0 ? 50.0 * (delivered[0] + delivered[1]) / sent : 0.0; }
    // Divided by the events of both mice, since one thread reads them both: 4000000 ns over 500
    // and 500 events is 4 us. The floor of 1 avoids a division by zero when nothing was delivered.
    double threadUsPerEvent() const { return threadNs / 1e3 / std::max<std::int64_t>(delivered[0] + delivered[1], 1); }
    double processUsPerEvent() const { return processNs / 1e3 / std::max<std::int64_t>(delivered[0] + delivered[1], 1); }
    // The producer may not keep the pace asked for in the emulated machine: the rate it reached
    // is the one that counts.
    std::string describe() const {
      // Mean length of a run and events per mouse in it. Two runs with 20000 sent and 4 s of wall
      // time in all give 2 s and 10000, hence 5000 events a second. The lower limits keep both
      // divisions defined without runs or wall time.
      double seconds = wallNs / 1e9 / std::max<std::int64_t>(runs, 1);
      std::int64_t each = sent / std::max<std::int64_t>(runs, 1);
      return "two mice at " + format(each / std::max(seconds, 1e-9)) + " events/s each (" + std::to_string(rate) +
             " asked; " + std::to_string(each) + " each a run in " + format(seconds) + " s, " + std::to_string(runs) +
             " runs)";
    }
  };

  // Adds times and counts, so figures taken from the result are weighted by the size of the runs,
  // unlike the medians over rounds of PeerMeasures.
  static PairSum sum(const std::vector<PairRun>& pairs) {
    PairSum total;
    for (const PairRun& pair : pairs) {
      // Not added but overwritten: the last run's rate stands for the group, which fits groups
      // whose runs share one rate.
      total.rate = pair.rate;
      ++total.runs;
      total.sent += pair.sent;
      total.threadNs += pair.threadNs;
      total.processNs += pair.processNs;
      total.wallNs += pair.wallNs;
      for (int at = 0; at < 2; ++at) {
        total.delivered[at] += pair.delivered[at];
        total.losses[at] += pair.losses[at];
      }
    }
    return total;
  }

  static std::string format(double value) {
    char text[32];
    // Three significant digits, not three decimals: 0.123456 becomes 0.123, and from 1000 on the
    // exponent form is used, so 5000 becomes 5e+03. The longest such text fits well within the
    // buffer.
    std::snprintf(text, sizeof(text), "%.3g", value);
    return text;
  }

  // Says nothing on standard error, unlike runs(), as its caller has a substitute for the missing
  // figure.
  bool hasHidapi() const { return measures_.hasRuns("reports.hidapi"); }

  // Stops at the first group that is missing, so one call reports at most one name even if several
  // are absent.
  bool runs(std::initializer_list<const char*> groups) const {
    for (const char* group : groups) {
      if (!measures_.hasRuns(group)) return missing(group);
    }
    return true;
  }
  // The same check for groups of TIME lines; a group known to runs() is not thereby known here.
  bool times(std::initializer_list<const char*> groups) const {
    for (const char* group : groups) {
      if (!measures_.hasTimes(group)) return missing(group);
    }
    return true;
  }
  // Returns false in every case, so that a check can report and fail in one statement; callers
  // that just want the message ignore the result.
  static bool missing(const char* group) {
    std::fprintf(stderr, "peer_summary: nothing measured for %s\n", group);
    return false;
  }

  // The share is taken over all rounds together and held against 100 as a ratio that must be
  // reached, so with a bound of 1.0 a single lost event in 1000, 99.9 %, misses the goal.
  void delivered(const char* group, const std::string& name, double bound, const std::string& goal) {
    if (!runs({group})) return;
    printRow({"mouse motion: events delivered of those sent: " + name, measures_.deliveredPercent(group), 100.0, "%",
              bound, goal, GoalKind::RatioAtLeast});
  }

  void clicks(const char* group, const std::string& name, double bound, const std::string& goal) {
    if (!measures_.hasCounts(group)) {
      missing(group);
      return;
    }
    const std::vector<std::int64_t>& count = measures_.counts(group);
    // Three counts delivered, then three sent. Any other number means the lines did not have this
    // form, and indexing them below would read the wrong values or past the end.
    if (count.size() != 6) return;
    const char* kinds[] = {"button presses (left, right, middle)", "button releases", "wheel steps (up, down)"};
    for (int kind = 0; kind < 3; ++kind) {
      // The matching count sent lies three places on: presses at 0 against 3, releases at 1
      // against 4, wheel steps at 2 against 5. With 297 and 300 the row shows 99 %.
      printRow({"mouse " + std::string(kinds[kind]) + " delivered of " + std::to_string(count[kind + 3]) + " sent: " + name,
                100.0 * count[kind] / count[kind + 3], 100.0, "%", bound, goal, GoalKind::RatioAtLeast});
    }
  }

  const PeerMeasures& measures_;
};

}  // namespace

// Reads standard input to its end before the first row is printed, since a group's figures need
// all its passes. The calls below set the order of the table. The result is 2 for a wrong call and
// otherwise 0, also when rows were left out.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: peer_summary DIR < LINES\n");
    return 2;
  }
  PeerMeasures measures;
  measures.read(std::cin, argv[1]);
  PeerRows rows(measures);
  rows.mice();
  rows.session();
  rows.javaFloor();
  rows.twoMice();
  rows.atRest();
  rows.buttons();
  rows.listing();
  rows.remoteSetUp();
  rows.remoteReports();
  rows.remotesAtRest();
  rows.fourRemotes();
  return 0;
}
