// The evdev driver's event queue. Everything runs on the calling thread, so no lock.
#include "EvdevDriver.h"
#include "EventQueue.h"

namespace {

EventQueue queue;

}  // namespace

void emptyEvdevQueue() { clearQueue(queue); }

void queueEvdevEvent(const PointerEvent& event) { pushEvent(queue, event); }

bool takeEvdevEvent(PointerEvent& event) { return popEvent(queue, event); }

bool peekEvdevEvent(PointerEvent& event) { return frontEvent(queue, event); }
