/*
 * Turns performance counter ticks into milliseconds: 5,000 ticks at 10,000,000 per second give
 * 0.5.
 */
#include "Elapsed.h"

LARGE_INTEGER counterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

double millisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now = counterNow();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}
