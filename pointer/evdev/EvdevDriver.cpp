// The evdev driver's four operations. Events are read without blocking whenever the queue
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

int32_t evdevPollEvent(PointerEvent* event) {
  if (takeEvdevEvent(*event)) return 1;
  readEvdevDevices();
  return takeEvdevEvent(*event) ? 1 : 0;
}

}  // namespace

const PointerDriver EvdevDriver = {evdevInit, evdevQuit, evdevDeviceName, evdevPollEvent};
