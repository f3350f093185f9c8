// One measured run of a native reader: the helper is told to produce, the reader polls its
// device until everything sent has arrived or the helper's reply is 200 ms old, and the CPU
// time the reader spent meanwhile is taken, of its thread and of its process. Printed as
//   RUN GROUP ROUND MODULUS SENT DELIVERED THREAD_NS PROCESS_NS DIVISOR WALL_NS
// for PeerSummary, which finds the arrivals and the send times of the run in
// DIR/GROUP.ROUND.arrivals and DIR/GROUP.ROUND.stamps.
#ifndef BENCH_PEERS_READERRUN_H
#define BENCH_PEERS_READERRUN_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "HelperLink.h"
#include "PeerClock.h"

struct RunCost {
  std::int64_t threadNs;
  std::int64_t processNs;
  std::int64_t wallNs;
  std::string reply;
};

// poll() reads what is there and returns how many of the expected events have arrived so
// far, or -1 when it found nothing (then the reader idles).
template <class Poll>
RunCost measureRun(HelperLink& helper, const std::string& command, std::int64_t expected, Poll poll) {
  constexpr std::int64_t graceNs = 200000000;
  std::int64_t thread = threadCpuNs(), process = processCpuNs(), wall = nowNs();
  helper.start(command);
  std::int64_t doneAt = 0;
  for (;;) {
    std::int64_t delivered = poll();
    if (delivered >= expected) break;
    if (delivered >= 0) continue;
    if (helper.done()) {
      if (doneAt == 0) doneAt = nowNs();
      if (nowNs() - doneAt > graceNs) break;
    }
    idleSleep();
  }
  RunCost cost = {threadCpuNs() - thread, processCpuNs() - process, nowNs() - wall, ""};
  cost.reply = helper.finish();
  return cost;
}

// A run in which the reader calls read() until the helper has answered command; the CPU time the
// reader spent meanwhile.
template <class Read>
RunCost measureUntilAnswered(HelperLink& helper, const std::string& command, Read read) {
  std::int64_t thread = threadCpuNs(), process = processCpuNs(), wall = nowNs();
  helper.start(command);
  while (!helper.done()) read();
  RunCost cost = {threadCpuNs() - thread, processCpuNs() - process, nowNs() - wall, ""};
  cost.reply = helper.finish();
  return cost;
}

inline std::string runPath(const std::string& directory, const std::string& group, int round, const char* kind) {
  return directory + "/" + group + "." + std::to_string(round) + "." + kind;
}

inline void printRun(const std::string& group, int round, int modulus, std::int64_t sent, std::int64_t delivered,
                     const RunCost& cost, std::int64_t divisor) {
  std::printf("RUN %s %d %d %lld %lld %lld %lld %lld %lld\n", group.c_str(), round, modulus,
              static_cast<long long>(sent), static_cast<long long>(delivered), static_cast<long long>(cost.threadNs),
              static_cast<long long>(cost.processNs), static_cast<long long>(divisor),
              static_cast<long long>(cost.wallNs));
  std::fflush(stdout);
}

#endif
