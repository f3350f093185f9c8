// How long the Linux session's thread sleeps between drains while input streams. The kernel
// gives each reader of an event device a buffer of at least 64 events (63 of them can wait);
// a mouse fast enough to send a quarter of that within the pace gets a shorter one, so that
// the thread's sleep, and the one more it sleeps while the program drains, leave the mouse
// most of its buffer. A 4,000 Hz mouse sending X and Y (12 events a millisecond) then gets
// 1.33 ms instead of 2, an 8,000 Hz one 0.67 ms, where the 2 ms and the one more would leave
// it 1.3 ms of its 5.3.
#ifndef API_MICE_STREAMINGPACE_H
#define API_MICE_STREAMINGPACE_H

#include <stdint.h>

// The most events of one mouse that should come in during one pace.
constexpr int64_t paceBudgetEvents = 16;
// No pace is shorter, whatever the rate: one wake-up per 0.25 ms at most.
constexpr int64_t shortestStreamingPaceNanos = 250000;

// The pace after a drain that read events of the busiest mouse, which came in over the
// overNanos since the drain before; pace is the longest, the one set for the session.
inline int64_t streamingPaceFor(int64_t events, int64_t overNanos, int64_t pace) {
  if (events <= 0 || overNanos <= 0) return pace;
  // overNanos is a time since an earlier drain on the monotonic clock, far below 2^59.
  int64_t budgetNanos = overNanos * paceBudgetEvents / events;
  if (budgetNanos < shortestStreamingPaceNanos) budgetNanos = shortestStreamingPaceNanos;
  return budgetNanos < pace ? budgetNanos : pace;
}

#endif
