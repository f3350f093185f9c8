// The CPU time of another thread of this process found by its system name (what
// /proc/self/task/*/comm shows, as a native library names its own threads), which no clock id
// of the calling thread reaches.
#ifndef BENCH_PEERS_TASKCPU_H
#define BENCH_PEERS_TASKCPU_H

#include <cstdint>

// Nanoseconds on the CPU of the first thread of that name; 0 when there is none.
std::int64_t namedThreadCpuNs(const char* name);

#endif
