// A queue of pointer events in a ring of 1024 slots: it holds at most 1023 events. Every
// driver queues its events here; a driver that fills it from a window procedure guards it
// with a lock of its own.
//
// A full queue makes room by dropping its oldest motion event (absolute or relative, the
// event coming in included): later motion of the mouse carries on from it, whereas a lost
// button release would leave the button down for good (Windows has no per-mouse button state
// to read back). A button, wheel or unplug event is dropped only when the queue holds nothing
// else, and then the oldest.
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
inline uint32_t previousRingIndex(uint32_t index) { return (index + eventRingSize - 1) % eventRingSize; }

inline bool isMotion(const PointerEvent& event) {
  return event.type == EventAbsMotion || event.type == EventRelMotion;
}

// Zeroes the slots and empties the queue.
inline void clearQueue(EventQueue& queue) {
  for (PointerEvent& slot : queue.slots) slot = PointerEvent{};
  queue.head = 0;
  queue.tail = 0;
}

// Removes the event at index from a queue that holds it, keeping the order of the rest: the
// older events move up by one.
inline void removeQueuedEvent(EventQueue& queue, uint32_t index) {
  for (uint32_t at = index; at != queue.head; at = previousRingIndex(at)) {
    queue.slots[at] = queue.slots[previousRingIndex(at)];
  }
  queue.head = nextRingIndex(queue.head);
}

// The index of the oldest queued motion event, or tail when none is queued.
inline uint32_t oldestQueuedMotion(const EventQueue& queue) {
  uint32_t at = queue.head;
  while (at != queue.tail && !isMotion(queue.slots[at])) at = nextRingIndex(at);
  return at;
}

inline void pushEvent(EventQueue& queue, const PointerEvent& event) {
  if (nextRingIndex(queue.tail) == queue.head) {
    uint32_t motion = oldestQueuedMotion(queue);
    if (motion != queue.tail) {
      removeQueuedEvent(queue, motion);
    } else if (isMotion(event)) {
      return;  // the only motion is the newcomer
    } else {
      queue.head = nextRingIndex(queue.head);
    }
  }
  queue.slots[queue.tail] = event;
  queue.tail = nextRingIndex(queue.tail);
}

// Copies the oldest event without taking it; false when the queue is empty.
inline bool frontEvent(const EventQueue& queue, PointerEvent& event) {
  if (queue.head == queue.tail) return false;
  event = queue.slots[queue.head];
  return true;
}

// Takes the oldest event; false when the queue is empty.
inline bool popEvent(EventQueue& queue, PointerEvent& event) {
  if (!frontEvent(queue, event)) return false;
  queue.head = nextRingIndex(queue.head);
  return true;
}

#endif
