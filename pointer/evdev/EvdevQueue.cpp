// The evdev driver's event queue (its state's events). Everything runs on the calling
// thread, so no lock.
#include "EvdevDriver.h"
#include "EventQueue.h"

namespace evdev {

void emptyEvdevQueue() { clearQueue(state().events); }

void queueEvdevEvent(const PointerEvent& event) { pushEvent(state().events, event); }

bool takeEvdevEvent(PointerEvent& event) { return popEvent(state().events, event); }

bool peekEvdevEvent(PointerEvent& event) { return frontEvent(state().events, event); }

}  // namespace evdev
