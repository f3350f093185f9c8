#include "EventRing.h"

#include "RawInputBinding.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

bool lockInitialised = false;

}  // namespace

void emptyRing() { clearQueue(state().events); }

void queueEvent(const PointerEvent& event) { pushEvent(state().events, event); }

bool takeEvent(PointerEvent& event) {
  RingLock hold;
  return popEvent(state().events, event);
}

bool peekRingEvent(PointerEvent& event) {
  RingLock hold;
  return frontEvent(state().events, event);
}

void initRingLock() {
  bound.InitializeCriticalSection(&state().events.lock);
  lockInitialised = true;
}

void deleteRingLock() {
  if (!lockInitialised) return;
  bound.DeleteCriticalSection(&state().events.lock);
  lockInitialised = false;
}

RingLock::RingLock() { bound.EnterCriticalSection(&state().events.lock); }

RingLock::~RingLock() { bound.LeaveCriticalSection(&state().events.lock); }

}  // namespace rawinput
