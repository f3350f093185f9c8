// The performance counter, which System.nanoTime reads on Windows.
#include <windows.h>

#include "MiceClock.h"

int64_t monotonicNanos() {
  LARGE_INTEGER counter, frequency;
  if (!QueryPerformanceCounter(&counter) || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
    return 0;
  }
  int64_t whole = counter.QuadPart / frequency.QuadPart;
  int64_t rest = counter.QuadPart % frequency.QuadPart;
  return whole * 1000000000 + rest * 1000000000 / frequency.QuadPart;
}
