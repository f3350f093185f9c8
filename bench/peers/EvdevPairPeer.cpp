// The plain evdev reader on two mice at once, the floor of the two-mice rows: it finds the
// highest rate it takes without the kernel dropping input (SYN_DROPPED), trying the rates in
// turn for PROBE_SECONDS each, then reads both mice for SECONDS at that rate. Reads without
// blocking and idles 1 ms when neither mouse has anything, like every reader of the benchmarks.
//   peer_evdev_pair HELPER SECONDS PROBE_SECONDS RATE...   (the rates rising, per mouse)
// Prints PAIR lines for PeerSummary:
//   PAIR GROUP RATE SENT DELIVERED_1 DELIVERED_2 LOSSES_1 LOSSES_2 THREAD_NS PROCESS_NS WALL_NS
// pair.evdev_probe for each try, pair.evdev for the run whose rate the others take.
//   peer_evdev_pair --beside
// reads the two mice the same way beside another program that drives the helper: it prints
// "ready" once both are open, reads until its standard input ends, then prints
//   DELIVERED_1 DELIVERED_2 LOSSES_1 LOSSES_2
#include <cstdio>
#include <cstdlib>
#include <linux/input.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "EvdevNodes.h"
#include "HelperLink.h"
#include "ReaderRun.h"

namespace {

struct PairCount {
  std::int64_t delivered[2] = {0, 0};
  std::int64_t losses[2] = {0, 0};
  RunCost cost = {};
  bool clean(std::int64_t sent) const {
    return losses[0] == 0 && losses[1] == 0 && delivered[0] == sent && delivered[1] == sent;
  }
};

// Reads what one mouse has queued; false when nothing was there.
bool readMouse(int fd, std::int64_t& delivered, std::int64_t& losses) {
  input_event buffer[64];
  ssize_t got = read(fd, buffer, sizeof(buffer));
  if (got <= 0) return false;
  for (ssize_t index = 0; index < got / static_cast<ssize_t>(sizeof(input_event)); ++index) {
    const input_event& event = buffer[index];
    if (event.type == EV_REL && event.code == REL_X) ++delivered;
    if (event.type == EV_SYN && event.code == SYN_DROPPED) ++losses;
  }
  return true;
}

// Reads what both mice have queued into count; false when neither had anything.
bool readBoth(const int (&fds)[2], PairCount& count) {
  bool first = readMouse(fds[0], count.delivered[0], count.losses[0]);
  bool second = readMouse(fds[1], count.delivered[1], count.losses[1]);
  return first || second;
}

// Opens the helper's two mice into fds; false, with a word on standard error, when one is missing.
bool openMice(int (&fds)[2]) {
  fds[0] = openEventNodeByName("Herd Peer Mouse");
  fds[1] = openEventNodeByName("Herd Peer Mouse 2");
  if (fds[0] >= 0 && fds[1] >= 0) return true;
  std::fprintf(stderr, "peer_evdev_pair: the helper's mice are not there\n");
  return false;
}

PairCount readPair(HelperLink& helper, const int (&fds)[2], int rate, int seconds) {
  for (int fd : fds) drainEventNode(fd);
  std::int64_t sent = static_cast<std::int64_t>(rate) * seconds;
  PairCount count;
  count.cost = measureRun(helper, "pair " + std::to_string(sent) + " " + std::to_string(rate), 2 * sent,
                          [&]() -> std::int64_t {
                            if (!readBoth(fds, count)) return -1;
                            return count.delivered[0] + count.delivered[1];
                          });
  return count;
}

void printPair(const char* group, int rate, int seconds, const PairCount& count) {
  std::printf("PAIR %s %d %lld %lld %lld %lld %lld %lld %lld %lld\n", group, rate,
              static_cast<long long>(rate) * seconds, static_cast<long long>(count.delivered[0]),
              static_cast<long long>(count.delivered[1]), static_cast<long long>(count.losses[0]),
              static_cast<long long>(count.losses[1]), static_cast<long long>(count.cost.threadNs),
              static_cast<long long>(count.cost.processNs), static_cast<long long>(count.cost.wallNs));
  std::fflush(stdout);
}

// Reads both mice, idling 1 ms when neither has anything, until standard input ends.
int readBeside() {
  int fds[2];
  if (!openMice(fds)) return 1;
  for (int fd : fds) drainEventNode(fd);
  std::printf("ready\n");
  std::fflush(stdout);
  PairCount count;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    if (readBoth(fds, count)) continue;
    if (poll(&input, 1, 1) > 0) break;  // the end of standard input, or a line: done
  }
  std::printf("%lld %lld %lld %lld\n", static_cast<long long>(count.delivered[0]),
              static_cast<long long>(count.delivered[1]), static_cast<long long>(count.losses[0]),
              static_cast<long long>(count.losses[1]));
  for (int fd : fds) close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--beside") return readBeside();
  if (argc < 5) {
    std::fprintf(stderr, "usage: peer_evdev_pair HELPER SECONDS PROBE_SECONDS RATE...\n");
    return 2;
  }
  int seconds = std::atoi(argv[2]), probeSeconds = std::atoi(argv[3]);
  std::vector<int> rates;
  for (int index = 4; index < argc; ++index) rates.push_back(std::atoi(argv[index]));
  HelperLink helper(argv[1]);
  if (!helper.ready() || helper.command("plug-mouse2") != "plugged") {
    std::fprintf(stderr, "peer_evdev_pair: the helper's second mouse is not there\n");
    return 1;
  }
  int fds[2];
  if (!openMice(fds)) return 1;
  std::size_t taken = 0;  // how many of the rates were taken without loss
  while (taken < rates.size()) {
    PairCount probe = readPair(helper, fds, rates[taken], probeSeconds);
    printPair("pair.evdev_probe", rates[taken], probeSeconds, probe);
    if (!probe.clean(static_cast<std::int64_t>(rates[taken]) * probeSeconds)) break;
    ++taken;
  }
  // The whole run at the highest rate taken; when it loses input all the same, one rate lower.
  for (std::size_t at = taken > 0 ? taken - 1 : 0;; --at) {
    PairCount run = readPair(helper, fds, rates[at], seconds);
    bool last = run.clean(static_cast<std::int64_t>(rates[at]) * seconds) || at == 0;
    printPair(last ? "pair.evdev" : "pair.evdev_probe", rates[at], seconds, run);
    if (last) break;
  }
  for (int fd : fds) close(fd);
  return 0;
}
