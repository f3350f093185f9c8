// The evdev driver's operations. Events are read without blocking whenever the queue
// is empty (EvdevReading); a device whose node has gone reports one EventDisconnect and is
// read no more.
#include "EvdevDriver.h"

#include <unistd.h>

EvdevSlot evdevTable[evdevDeviceTableSize];
int32_t evdevCount;

namespace {

void closeDevices() {
  for (int32_t i = 0; i < evdevCount; ++i) {
    if (evdevTable[i].fd >= 0) ::close(evdevTable[i].fd);
    evdevTable[i].fd = -1;
  }
}

int32_t evdevInit() {
  evdevCount = 0;
  emptyEvdevQueue();
  listEvdevDevices();
  return evdevCount;
}

void evdevQuit() {
  closeDevices();
  evdevCount = 0;
}

const char* evdevDeviceName(uint32_t index) {
  return index < static_cast<uint32_t>(evdevCount) ? evdevTable[index].name : nullptr;
}

// The oldest event through look, which takes it or leaves it queued; when none is queued, the
// devices are read and look tries once more.
int32_t findQueued(bool (*look)(PointerEvent&), PointerEvent& event) {
  if (look(event)) return 1;
  readEvdevDevices();
  return look(event) ? 1 : 0;
}

int32_t evdevPollEvent(PointerEvent* event) { return findQueued(takeEvdevEvent, *event); }

int32_t evdevPeekEvent(PointerEvent* event) { return findQueued(peekEvdevEvent, *event); }

}  // namespace

const PointerDriver EvdevDriver = {evdevInit, evdevQuit, evdevDeviceName, evdevPollEvent, evdevPeekEvent};
