/*
 * Takes whole milliseconds from the monotonic clock; the idle pause does nothing.
 */
#include "MiceClock.h"
#include "RemoteClock.h"

std::int64_t remoteClockMs() { return monotonicNanos() / 1000000; }

void remoteIdlePause() {}
