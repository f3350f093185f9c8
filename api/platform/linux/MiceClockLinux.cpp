// CLOCK_MONOTONIC, which evdev stamps its events on and System.nanoTime reads on Linux.
#include <ctime>

#include "MiceClock.h"

int64_t monotonicNanos() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
