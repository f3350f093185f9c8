// A queue of pointer events in a ring of 1024 slots: it holds at most 1023 events, and
// appending to a full queue drops the oldest. Every driver queues its events here; a
// driver that fills it from a window procedure guards it with a lock of its own.
#ifndef POINTER_EVENTQUEUE_H
#define POINTER_EVENTQUEUE_H

#include "PointerEvent.h"

constexpr uint32_t eventRingSize = 1024;

struct EventQueue {
  PointerEvent slots[eventRingSize];
  uint32_t head;  // the oldest queued event
  uint32_t tail;  // where the next event goes
};

inline uint32_t nextRingIndex(uint32_t index) { return (index + 1) % eventRingSize; }

// Zeroes the slots and empties the queue.
inline void clearQueue(EventQueue& queue) {
  for (PointerEvent& slot : queue.slots) slot = PointerEvent{};
  queue.head = 0;
  queue.tail = 0;
}

inline void pushEvent(EventQueue& queue, const PointerEvent& event) {
  queue.slots[queue.tail] = event;
  queue.tail = nextRingIndex(queue.tail);
  if (queue.tail == queue.head) queue.head = nextRingIndex(queue.head);
}

// Takes the oldest event; false when the queue is empty.
inline bool popEvent(EventQueue& queue, PointerEvent& event) {
  if (queue.head == queue.tail) return false;
  event = queue.slots[queue.head];
  queue.head = nextRingIndex(queue.head);
  return true;
}

#endif
