// How long the machine leaves a ready thread waiting: one thread pinned to each processor
// sleeps 4 ms at a time and notes how late each wake-up comes. A reader that is not run for
// longer than the kernel's buffer of a mouse lasts loses input whatever it does; this tells
// whether that happened during a run. Prints "ready" once its threads run, watches until its
// standard input ends, then prints
//   LONGEST_LATE_US LATE_OVER_10_MS
// the latest wake-up of any processor, and how many came more than 10 ms late.
//   peer_stall_watch
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "PeerClock.h"

namespace {

constexpr std::int64_t sleepNs = 4000000;
constexpr std::int64_t farLateNs = 10000000;

std::atomic<bool> watching{true};

struct Lateness {
  std::int64_t longestNs = 0;
  std::int64_t farLate = 0;
};

void watch(int cpu, Lateness& lateness) {
  cpu_set_t only;
  CPU_ZERO(&only);
  CPU_SET(cpu, &only);
  pthread_setaffinity_np(pthread_self(), sizeof only, &only);
  while (watching.load(std::memory_order_relaxed)) {
    std::int64_t due = nowNs() + sleepNs;
    sleepUntilNs(due);
    std::int64_t late = nowNs() - due;
    if (late > lateness.longestNs) lateness.longestNs = late;
    if (late > farLateNs) ++lateness.farLate;
  }
}

}  // namespace

int main() {
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) != 0) return 1;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &usable)) cpus.push_back(cpu);
  }
  std::vector<Lateness> lateness(cpus.size());
  std::vector<std::thread> watchers;
  for (std::size_t at = 0; at < cpus.size(); ++at) watchers.emplace_back(watch, cpus[at], std::ref(lateness[at]));
  std::printf("ready\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  watching.store(false);
  Lateness all;
  for (std::size_t at = 0; at < watchers.size(); ++at) {
    watchers[at].join();
    if (lateness[at].longestNs > all.longestNs) all.longestNs = lateness[at].longestNs;
    all.farLate += lateness[at].farLate;
  }
  std::printf("%lld %lld\n", static_cast<long long>(all.longestNs / 1000), static_cast<long long>(all.farLate));
  return 0;
}
