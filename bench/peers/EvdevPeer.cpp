// The plain evdev reader, the floor of the mouse rows: what any library pays at least to
// list the event devices and to read a mouse's events. Opens the helper's mouse by its name,
// reads it without blocking and idles 1 ms when nothing is there, like every mouse reader of
// the benchmarks.
//   peer_evdev HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE
// Prints TIME list.floor, RUN mouse.evdev and COUNT clicks.evdev lines for PeerSummary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <string>
#include <unistd.h>

#include "EvdevNodes.h"
#include "HelperLink.h"
#include "ReaderRun.h"
#include "TimeLog.h"

namespace {

constexpr int listingRounds = 9;

// The floor of listing: every event device opened once (and closed).
std::int64_t listOnce() {
  std::int64_t start = nowNs();
  for (const std::string& node : eventNodes()) {
    int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  }
  return nowNs() - start;
}

struct ClickCount {
  std::int64_t presses = 0, releases = 0, wheelSteps = 0;
};

void countClick(const input_event& event, ClickCount& count) {
  if (event.type == EV_KEY && (event.code == BTN_LEFT || event.code == BTN_RIGHT || event.code == BTN_MIDDLE)) {
    ++(event.value != 0 ? count.presses : count.releases);
  } else if (event.type == EV_REL && event.code == REL_WHEEL) {
    count.wheelSteps += std::abs(event.value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: peer_evdev HELPER DIR MOTION_EVENTS RATE ROUNDS CLICK_ROUNDS CLICK_RATE\n");
    return 2;
  }
  std::string directory = argv[2];
  int events = std::atoi(argv[3]), rate = std::atoi(argv[4]), rounds = std::atoi(argv[5]);
  int clickRounds = std::atoi(argv[6]), clickRate = std::atoi(argv[7]);
  HelperLink helper(argv[1]);
  int fd = helper.ready() ? openEventNodeByName("Herd Peer Mouse") : -1;
  if (fd < 0) {
    std::fprintf(stderr, "peer_evdev: the helper's mouse is not there\n");
    return 1;
  }
  for (int round = 0; round < listingRounds; ++round) std::printf("TIME list.floor %lld\n", static_cast<long long>(listOnce()));

  input_event buffer[64];
  // Round 0 warms up and is not printed.
  for (int round = 0; round <= rounds; ++round) {
    drainEventNode(fd);
    TimeLog arrivals(static_cast<std::size_t>(events));
    std::string stamps = runPath(directory, "mouse.evdev", round, "stamps");
    RunCost cost = measureRun(helper, "motion " + std::to_string(events) + " " + std::to_string(rate) + " " + stamps,
                              events, [&]() -> std::int64_t {
                                ssize_t got = read(fd, buffer, sizeof(buffer));
                                if (got <= 0) return -1;
                                for (ssize_t index = 0; index < got / static_cast<ssize_t>(sizeof(input_event)); ++index) {
                                  const input_event& event = buffer[index];
                                  if (event.type == EV_REL && event.code == REL_X) arrivals.add(nowNs(), event.value);
                                }
                                return static_cast<std::int64_t>(arrivals.size());
                              });
    if (round == 0) continue;
    arrivals.write(runPath(directory, "mouse.evdev", round, "arrivals"));
    auto delivered = static_cast<std::int64_t>(arrivals.size());
    printRun("mouse.evdev", round, 100, events, delivered, cost, delivered);
  }

  drainEventNode(fd);
  ClickCount count;
  std::int64_t expected = 8LL * clickRounds;
  std::int64_t seen = 0;
  measureRun(helper, "clicks " + std::to_string(clickRounds) + " " + std::to_string(clickRate), expected,
             [&]() -> std::int64_t {
               ssize_t got = read(fd, buffer, sizeof(buffer));
               if (got <= 0) return -1;
               for (ssize_t index = 0; index < got / static_cast<ssize_t>(sizeof(input_event)); ++index) {
                 countClick(buffer[index], count);
               }
               seen = count.presses + count.releases + count.wheelSteps;
               return seen;
             });
  std::printf("COUNT clicks.evdev %lld %lld %lld %d %d %d\n", static_cast<long long>(count.presses),
              static_cast<long long>(count.releases), static_cast<long long>(count.wheelSteps), 3 * clickRounds,
              3 * clickRounds, 2 * clickRounds);
  close(fd);
  return 0;
}
