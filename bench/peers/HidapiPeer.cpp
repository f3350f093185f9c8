// The hidapi floor of the remote rows (libhidapi-hidraw): set-up as open, one status round
// trip and one memory-read round trip (the calibration), and reading the remote's reports
// with a blocking read: while the helper flips the acceleration (FLIPS 0: not), and for
// STILL_SECONDS while the remote is still.
//   peer_hidapi HELPER DIR SETUP_ROUNDS FLIPS STILL_SECONDS [STILL_GROUP]
// Prints TIME setup.floor and RUN reports.hidapi and still.hidapi (or STILL_GROUP) lines for
// PeerSummary.
#include <cstdio>
#include <cstdlib>
#include <hidapi/hidapi.h>
#include <string>

#include "HelperLink.h"
#include "ReaderRun.h"
#include "RemoteFlips.h"
#include "TimeLog.h"

namespace {

constexpr unsigned short nintendo = 0x057E, wiimote = 0x0306;
constexpr int readLimitMs = 1000;

bool readReport(hid_device* device, unsigned char id, unsigned char* report, std::size_t size) {
  for (int reads = 0; reads < 64; ++reads) {
    if (hid_read_timeout(device, report, size, readLimitMs) <= 0) return false;
    if (report[0] == id) return true;
  }
  return false;
}

// Open, status request and its report, calibration read and its answer; the time it took.
std::int64_t setUpOnce() {
  std::int64_t start = nowNs();
  hid_device* device = hid_open(nintendo, wiimote, nullptr);
  if (device == nullptr) return -1;
  const unsigned char status[] = {0x15, 0x00};
  const unsigned char calibration[] = {0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07};
  unsigned char report[22];
  bool answered = hid_write(device, status, sizeof(status)) == sizeof(status) &&
                  readReport(device, 0x20, report, sizeof(report)) &&
                  hid_write(device, calibration, sizeof(calibration)) == sizeof(calibration) &&
                  readReport(device, 0x21, report, sizeof(report));
  std::int64_t took = nowNs() - start;
  hid_close(device);
  return answered ? took : -1;
}

// The flip code of an input report 0x31 (buttons and acceleration).
int accelerationCode(const unsigned char* report) { return report[3] == flipTwoG ? 1 : 2; }

// Reads every report with a blocking read while the helper holds the remote still; the cost per
// report the remote sent.
void readStill(hid_device* device, HelperLink& helper, int seconds, const char* group) {
  unsigned char report[22];
  RunCost cost = measureUntilAnswered(helper, holdCommand(seconds),
                                      [&] { hid_read_timeout(device, report, sizeof(report), 20); });
  printRun(group, 1, 1, 0, 0, cost, reportsSent(cost.reply));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: peer_hidapi HELPER DIR SETUP_ROUNDS FLIPS STILL_SECONDS [STILL_GROUP]\n");
    return 2;
  }
  std::string directory = argv[2];
  int rounds = std::atoi(argv[3]), flips = std::atoi(argv[4]);
  HelperLink helper(argv[1]);
  if (!helper.ready() || hid_init() != 0) {
    std::fprintf(stderr, "peer_hidapi: no helper or no hidapi\n");
    return 1;
  }
  for (int round = 0; round < rounds; ++round) {
    std::int64_t took = setUpOnce();
    if (took < 0) {
      std::fprintf(stderr, "peer_hidapi: the remote did not answer\n");
      return 1;
    }
    std::printf("TIME setup.floor %lld\n", static_cast<long long>(took));
  }

  hid_device* device = hid_open(nintendo, wiimote, nullptr);
  const unsigned char continuousAcceleration[] = {0x12, 0x04, 0x31};
  if (device == nullptr || hid_write(device, continuousAcceleration, sizeof(continuousAcceleration)) < 0) {
    std::fprintf(stderr, "peer_hidapi: cannot switch the remote's reporting on\n");
    return 1;
  }
  unsigned char report[22];
  for (int round = 0; flips > 0 && round <= 1; ++round) {  // round 0 warms up
    TimeLog arrivals(static_cast<std::size_t>(flips));
    int last = 2;
    while (hid_read_timeout(device, report, sizeof(report), 0) > 0) {
      if (report[0] == 0x31) last = accelerationCode(report);  // queued before the run
    }
    RunCost cost = measureRun(helper, flipCommand(flips, runPath(directory, "reports.hidapi", round, "stamps")), flips,
                              [&]() -> std::int64_t {
                                if (hid_read_timeout(device, report, sizeof(report), 20) <= 0) return -1;
                                if (report[0] != 0x31) return static_cast<std::int64_t>(arrivals.size());
                                int code = accelerationCode(report);
                                if (code != last) arrivals.add(nowNs(), last = code);
                                return static_cast<std::int64_t>(arrivals.size());
                              });
    if (round == 0) continue;
    arrivals.write(runPath(directory, "reports.hidapi", round, "arrivals"));
    printRun("reports.hidapi", round, 2, flips, static_cast<std::int64_t>(arrivals.size()), cost, reportsSent(cost.reply));
  }
  readStill(device, helper, std::atoi(argv[5]), argc == 7 ? argv[6] : "still.hidapi");
  hid_close(device);
  hid_exit();
  return 0;
}
