// The Raw Input driver's event queue: 1024 slots holding at most 1023 events, guarded by one
// critical section. What a full ring drops: EventQueue.h.
#ifndef POINTER_RAWINPUT_EVENTRING_H
#define POINTER_RAWINPUT_EVENTRING_H

#include "EventQueue.h"
#include "RawInputPlatform.h"

namespace rawinput {

// slots, head and tail, and the lock that guards them.
struct EventRing : EventQueue {
  CRITICAL_SECTION lock;
};

// Zeroes the slots and empties the ring. The lock is not touched.
void emptyRing();

// Appends an event; with 1023 queued, one is dropped to make room. The caller holds the lock.
void queueEvent(const PointerEvent& event);

// Takes the oldest event under the lock; false when the ring is empty.
bool takeEvent(PointerEvent& event);
// Copies the oldest event under the lock and leaves it queued; false when the ring is empty.
bool peekRingEvent(PointerEvent& event);

void initRingLock();
// Deletes the lock if it is initialised.
void deleteRingLock();

// Holds the ring's lock for its lifetime.
class RingLock {
 public:
  RingLock();
  ~RingLock();
  RingLock(const RingLock&) = delete;
  RingLock& operator=(const RingLock&) = delete;
};

}  // namespace rawinput

#endif
