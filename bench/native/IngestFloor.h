// The floor of an ingest path: one copy of the packet and one lock and unlock, the least
// that moving a packet into shared state can cost.
#ifndef BENCH_NATIVE_INGESTFLOOR_H
#define BENCH_NATIVE_INGESTFLOOR_H

#include <benchmark/benchmark.h>

#include <cstddef>

void copyAndLock(benchmark::State& state, std::size_t bytes);

#endif
