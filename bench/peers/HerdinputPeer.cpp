// The native side of MouseSession alone: herdinput's mouse session (MiceHub) called directly,
// without a JVM. Its own thread (herd-mice) drains the mice into its ring; this program takes
// the records out in two ways, each in rounds of paced motion like the plain evdev reader:
// waiting in the collection as a session's listener thread does (mouse.native_wait), and
// collecting without waiting with the readers' 1 ms idle, as a frame loop's poll() does
// (mouse.native_poll), the latter also with the session's thread paced at 1 and 4 ms while
// input streams instead of its default (mouse.native_poll_pace1, _pace4). Each RUN line's thread is herd-mice;
// GROUP_caller lines carry the collecting thread's own time.
//   peer_herdinput HELPER DIR MOTION_EVENTS RATE ROUNDS
// Prints RUN lines for PeerSummary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HelperLink.h"
#include "MiceHub.h"
#include "MiceRecords.h"
#include "ReaderRun.h"
#include "TaskCpu.h"
#include "TimeLog.h"

namespace {

constexpr int batchRecords = 1024;  // as many as MouseSession takes per call
constexpr std::int64_t waitNs = 20000000;

std::int32_t field(const std::uint8_t* record, std::uint32_t at) {
  std::int32_t value;
  std::memcpy(&value, record + at, sizeof(value));
  return value;
}

class NativeReader {
 public:
  // The id of the mouse of that name among those the first collection reports; -1 if none.
  int find(const char* name) {
    int found = -1;
    for (int count = collectMice(records_, sizeof(records_), 0); count > 0; count = collectMice(records_, sizeof(records_), 0)) {
      for (int index = 0; index < count; ++index) {
        const std::uint8_t* record = records_ + index * recordSize;
        int id = field(record, atMouse);
        const char* named = mouseName(id);
        if (field(record, atKind) == RecordAdded && named != nullptr && std::strcmp(named, name) == 0) found = id;
      }
    }
    return found;
  }

  // One collection; the X motion of the mouse goes to arrivals. -1 when nothing came.
  std::int64_t collect(int mouse, std::int64_t timeoutNs, TimeLog* arrivals) {
    int count = collectMice(records_, sizeof(records_), timeoutNs);
    if (count <= 0) return -1;
    for (int index = 0; index < count; ++index) {
      const std::uint8_t* record = records_ + index * recordSize;
      if (field(record, atKind) != RecordPacket || field(record, atMouse) != mouse) continue;
      std::int32_t dx = field(record, atDx);
      if (arrivals != nullptr && dx != 0) arrivals->add(nowNs(), dx);
    }
    return arrivals != nullptr ? static_cast<std::int64_t>(arrivals->size()) : 0;
  }

 private:
  std::uint8_t records_[batchRecords * recordSize];
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: peer_herdinput HELPER DIR MOTION_EVENTS RATE ROUNDS\n");
    return 2;
  }
  std::string directory = argv[2];
  int events = std::atoi(argv[3]), rate = std::atoi(argv[4]), rounds = std::atoi(argv[5]);
  HelperLink helper(argv[1]);
  NativeReader reader;
  int mouse = helper.ready() && startMice() ? reader.find("Herd Peer Mouse") : -1;
  if (mouse < 0) {
    std::fprintf(stderr, "peer_herdinput: the helper's mouse is not there\n");
    return 1;
  }
  struct Way {
    const char* group;
    std::int64_t timeoutNs;
    std::int64_t paceNs;  // 0: the session's default
  };
  std::int64_t pace = 0;
  for (const Way& way : {Way{"mouse.native_wait", waitNs, 0}, Way{"mouse.native_poll", 0, 0},
                         Way{"mouse.native_poll_pace1", 0, 1000000}, Way{"mouse.native_poll_pace4", 0, 4000000}}) {
    if (way.paceNs != pace) {
      // The pace is the session's from its start.
      stopMice();
      setMiceStreamingPace(way.paceNs);
      pace = way.paceNs;
      mouse = startMice() ? reader.find("Herd Peer Mouse") : -1;
      if (mouse < 0) return 1;
    }
    // Round 0 warms up and is not printed.
    for (int round = 0; round <= rounds; ++round) {
      while (reader.collect(mouse, 0, nullptr) >= 0) {
      }
      TimeLog arrivals(static_cast<std::size_t>(events));
      std::string stamps = runPath(directory, way.group, round, "stamps");
      std::int64_t drainer = namedThreadCpuNs("herd-mice");
      RunCost cost = measureRun(helper, "motion " + std::to_string(events) + " " + std::to_string(rate) + " " + stamps,
                                events, [&]() { return reader.collect(mouse, way.timeoutNs, &arrivals); });
      std::int64_t drainerNs = namedThreadCpuNs("herd-mice") - drainer;
      if (round == 0) continue;
      arrivals.write(runPath(directory, way.group, round, "arrivals"));
      auto delivered = static_cast<std::int64_t>(arrivals.size());
      printRun(std::string(way.group) + "_caller", round, 100, events, delivered, cost, delivered);
      cost.threadNs = drainerNs;
      printRun(way.group, round, 100, events, delivered, cost, delivered);
    }
  }
  stopMice();
  return 0;
}
