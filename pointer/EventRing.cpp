#include "EventRing.h"

#include "RawInputBinding.h"

EventRing eventRing;

namespace {

uint32_t nextIndex(uint32_t index) { return (index + 1) % eventRingSize; }

}  // namespace

void emptyRing() {
  for (PointerEvent& slot : eventRing.slots) slot = PointerEvent{};
  eventRing.head = 0;
  eventRing.tail = 0;
}

void queueEvent(const PointerEvent& event) {
  eventRing.slots[eventRing.tail] = event;
  eventRing.tail = nextIndex(eventRing.tail);
  if (eventRing.tail == eventRing.head) eventRing.head = nextIndex(eventRing.head);
}

bool takeEvent(PointerEvent& event) {
  RingLock hold;
  if (eventRing.head == eventRing.tail) return false;
  event = eventRing.slots[eventRing.head];
  eventRing.head = nextIndex(eventRing.head);
  return true;
}

void initRingLock() { bound.InitializeCriticalSection(&eventRing.lock); }

void deleteRingLock() { bound.DeleteCriticalSection(&eventRing.lock); }

RingLock::RingLock() { bound.EnterCriticalSection(&eventRing.lock); }

RingLock::~RingLock() { bound.LeaveCriticalSection(&eventRing.lock); }
