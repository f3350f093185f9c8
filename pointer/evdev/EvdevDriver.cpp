// The evdev driver's operations. Events are read without blocking whenever the queue
// is empty (EvdevReading); a device whose node has gone reports one EventDisconnect and is
// read no more.
#include "EvdevDriver.h"

#include <unistd.h>

namespace evdev {

namespace {

DriverState driverState;

void closeDevices() {
  for (int32_t i = 0; i < state().deviceCount; ++i) {
    if (state().devices[i].fd >= 0) ::close(state().devices[i].fd);
    state().devices[i].fd = -1;
  }
}

int32_t evdevInit() {
  state().deviceCount = 0;
  emptyEvdevQueue();
  listEvdevDevices();
  return state().deviceCount;
}

void evdevQuit() {
  closeDevices();
  state().deviceCount = 0;
}

const char* evdevDeviceName(uint32_t index) {
  return index < static_cast<uint32_t>(state().deviceCount) ? state().devices[index].name : nullptr;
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

DriverState& state() { return driverState; }

const PointerDriver driver = {evdevInit, evdevQuit, evdevDeviceName, evdevPollEvent, evdevPeekEvent};

}  // namespace evdev
