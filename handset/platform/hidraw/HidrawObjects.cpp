#include "HidrawObjects.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Each library holds at most one device and one event open, and one list while it
// searches; the rest is headroom.
constexpr int objectCount = 8;
HidrawObject objects[objectCount];
DWORD lastError = 0;

}  // namespace

HidrawObject* newHidrawObject(HidrawKind kind) {
  for (HidrawObject& object : objects) {
    if (object.kind != HidrawFree) continue;
    std::memset(&object, 0, sizeof(object));
    object.kind = kind;
    object.fd = -1;
    return &object;
  }
  return nullptr;
}

HidrawObject* findHidrawObject(HANDLE handle, HidrawKind kind) {
  for (HidrawObject& object : objects) {
    if (hidrawHandle(&object) == handle) return object.kind == kind ? &object : nullptr;
  }
  return nullptr;
}

void freeHidrawObject(HidrawObject* object) { object->kind = HidrawFree; }

HidrawObject* findPendingRead(HANDLE eventHandle) {
  for (HidrawObject& object : objects) {
    if (object.kind == HidrawDevice && object.readPending && object.readOverlapped->hEvent == eventHandle) return &object;
  }
  return nullptr;
}

HANDLE hidrawHandle(HidrawObject* object) { return static_cast<HANDLE>(object); }

void setHidrawLastError(DWORD error) { lastError = error; }
DWORD hidrawLastError() { return lastError; }

bool completeHidrawRead(HidrawObject& device) {
  ssize_t got;
  do {
    got = ::read(device.fd, device.readBuffer, device.readLength);
  } while (got < 0 && errno == EINTR);
  if (got == 0) errno = EIO;
  if (got <= 0) return false;

  std::memset(device.readBuffer + got, 0, device.readLength - static_cast<DWORD>(got));
  device.readPending = false;
  device.readOverlapped->Internal = 0;
  device.readOverlapped->InternalHigh = static_cast<DWORD>(got);
  if (HidrawObject* event = findHidrawObject(device.readOverlapped->hEvent, HidrawEvent)) event->signalled = true;
  return true;
}
