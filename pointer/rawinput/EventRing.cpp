#include "EventRing.h"

#include "RawInputBinding.h"

EventRing eventRing;

void emptyRing() { clearQueue(eventRing); }

void queueEvent(const PointerEvent& event) { pushEvent(eventRing, event); }

bool takeEvent(PointerEvent& event) {
  RingLock hold;
  return popEvent(eventRing, event);
}

void initRingLock() { bound.InitializeCriticalSection(&eventRing.lock); }

void deleteRingLock() { bound.DeleteCriticalSection(&eventRing.lock); }

RingLock::RingLock() { bound.EnterCriticalSection(&eventRing.lock); }

RingLock::~RingLock() { bound.LeaveCriticalSection(&eventRing.lock); }
