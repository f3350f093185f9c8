// The evdev driver's four operations. Events are read without blocking whenever the queue
// is empty; a device whose node has gone reports one EventDisconnect and is read no more.
#include "EvdevDriver.h"

#include <cerrno>
#include <unistd.h>

EvdevSlot evdevTable[evdevDeviceTableSize];
int32_t evdevCount;

namespace {

constexpr int batch = 64;

void closeDevices() {
  for (int32_t i = 0; i < evdevCount; ++i) {
    if (evdevTable[i].fd >= 0) ::close(evdevTable[i].fd);
    evdevTable[i].fd = -1;
  }
}

// Reads what slot index has waiting; a device gone away is closed and its disconnect queued.
void readDevice(int32_t index) {
  EvdevSlot& slot = evdevTable[index];
  input_event inputs[batch];
  for (;;) {
    ssize_t got = ::read(slot.fd, inputs, sizeof(inputs));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    if (got <= 0) {
      ::close(slot.fd);
      slot.fd = -1;
      queueEvdevEvent(PointerEvent{EventDisconnect, index, 0, 0, 0, 0});
      return;
    }
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) translateEvdevEvent(index, inputs[i]);
    if (got < static_cast<ssize_t>(sizeof(inputs))) return;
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
  for (int32_t i = 0; i < evdevCount; ++i) {
    if (evdevTable[i].fd >= 0) readDevice(i);
  }
  return takeEvdevEvent(*event) ? 1 : 0;
}

}  // namespace

const PointerDriver EvdevDriver = {evdevInit, evdevQuit, evdevDeviceName, evdevPollEvent};
