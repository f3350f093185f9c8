// The clocks of the peer benchmarks: CLOCK_MONOTONIC, the clock of Java's System.nanoTime on
// Linux, so that a time taken in one program of the machine can be compared with a time
// taken in another; and the CPU time of the calling thread and of the whole process.
#ifndef BENCH_PEERS_PEERCLOCK_H
#define BENCH_PEERS_PEERCLOCK_H

#include <cstdint>
#include <ctime>

inline std::int64_t clockNs(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline std::int64_t nowNs() { return clockNs(CLOCK_MONOTONIC); }
inline std::int64_t threadCpuNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }
inline std::int64_t processCpuNs() { return clockNs(CLOCK_PROCESS_CPUTIME_ID); }

// Sleeps until the CLOCK_MONOTONIC time atNs.
inline void sleepUntilNs(std::int64_t atNs) {
  timespec until = {static_cast<time_t>(atNs / 1000000000), static_cast<long>(atNs % 1000000000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

// The idle policy every reader of the benchmarks shares when nothing is queued: 1 ms.
inline void idleSleep() { sleepUntilNs(nowNs() + 1000000); }

#endif
