// The evdev driver's event queue. Everything runs on the calling thread, so no lock.
#include "EvdevDriver.h"

namespace {

constexpr uint32_t queueSize = 1024;
PointerEvent slots[queueSize];
uint32_t head;
uint32_t tail;

uint32_t nextIndex(uint32_t index) { return (index + 1) % queueSize; }

}  // namespace

void emptyEvdevQueue() {
  head = 0;
  tail = 0;
}

void queueEvdevEvent(const PointerEvent& event) {
  slots[tail] = event;
  tail = nextIndex(tail);
  if (tail == head) head = nextIndex(head);
}

bool takeEvdevEvent(PointerEvent& event) {
  if (head == tail) return false;
  event = slots[head];
  head = nextIndex(head);
  return true;
}
