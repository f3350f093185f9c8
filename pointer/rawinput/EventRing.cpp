#include "EventRing.h"

#include "RawInputBinding.h"

EventRing eventRing;

namespace {

bool lockInitialised = false;

}  // namespace

void emptyRing() { clearQueue(eventRing); }

void queueEvent(const PointerEvent& event) { pushEvent(eventRing, event); }

bool takeEvent(PointerEvent& event) {
  RingLock hold;
  return popEvent(eventRing, event);
}

bool peekRingEvent(PointerEvent& event) {
  RingLock hold;
  return frontEvent(eventRing, event);
}

void initRingLock() {
  bound.InitializeCriticalSection(&eventRing.lock);
  lockInitialised = true;
}

void deleteRingLock() {
  if (!lockInitialised) return;
  bound.DeleteCriticalSection(&eventRing.lock);
  lockInitialised = false;
}

RingLock::RingLock() { bound.EnterCriticalSection(&eventRing.lock); }

RingLock::~RingLock() { bound.LeaveCriticalSection(&eventRing.lock); }
