// Reports through the HID link over hidraw. A read stays pending until a wait polls the
// device for at most its time-out and takes the report (at once when one is waiting): poll
// and read are the two system calls a report costs, the least a reader pays. A write sends
// the report at the length the device's descriptor gives its ID and counts only when the
// kernel takes it whole. As on Windows, a request that fails at once leaves its record
// marked pending, signals nothing and tells its error through GetLastError.
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

#include "HidrawObjects.h"

namespace {

constexpr DWORD requestFailed = 0xC0000001u;  // any completion status other than pending
constexpr DWORD errorGenFailure = 31;
constexpr DWORD errorDeviceNotConnected = 1167;

void signal(HANDLE eventHandle, bool signalled) {
  if (HidrawObject* event = findHidrawObject(eventHandle, HidrawEvent)) event->signalled = signalled;
}

int pollTimeout(DWORD timeoutMs) {
  return timeoutMs > static_cast<DWORD>(INT_MAX) ? -1 : static_cast<int>(timeoutMs);
}

// The length to send for a report: the descriptor's for its ID, unless that is unknown or
// longer than what the caller has.
DWORD wireLength(const HidrawObject& device, const std::uint8_t* report, DWORD length) {
  if (length == 0) return 0;
  DWORD declared = device.outputLengths.bytes[report[0]];
  return declared != 0 && declared <= length ? declared : length;
}

BOOL failWith(DWORD error) {
  setHidrawLastError(error);
  return FALSE;
}

DWORD errorOf(int unixError) {
  return unixError == ENODEV || unixError == EIO ? errorDeviceNotConnected : errorGenFailure;
}

}  // namespace

extern "C" {

BOOL WriteFile(HANDLE deviceHandle, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped) {
  HidrawObject* device = findHidrawObject(deviceHandle, HidrawDevice);
  overlapped->Internal = STATUS_PENDING;
  if (device == nullptr) return failWith(errorGenFailure);
  signal(overlapped->hEvent, false);
  const auto* report = static_cast<const std::uint8_t*>(buffer);
  DWORD sending = wireLength(*device, report, length);
  ssize_t sent;
  do {
    sent = ::write(device->fd, report, sending);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return failWith(errorOf(errno));
  if (static_cast<DWORD>(sent) != sending) return failWith(errorGenFailure);
  overlapped->Internal = 0;
  overlapped->InternalHigh = length;
  if (written != nullptr) *written = length;
  signal(overlapped->hEvent, true);
  return TRUE;
}

BOOL ReadFile(HANDLE deviceHandle, void* buffer, DWORD length, DWORD*, OVERLAPPED* overlapped) {
  HidrawObject* device = findHidrawObject(deviceHandle, HidrawDevice);
  overlapped->Internal = STATUS_PENDING;
  if (device == nullptr) return failWith(errorGenFailure);
  signal(overlapped->hEvent, false);
  device->readPending = true;
  device->readBuffer = static_cast<std::uint8_t*>(buffer);
  device->readLength = length;
  device->readOverlapped = overlapped;
  // The wait takes the report: a device that is gone shows there, at once, as an error.
  return failWith(ERROR_IO_PENDING);
}

// Only a read can signal an event later, so a wait without one lasts its whole time-out,
// as it would on Windows. A device that is gone ends the wait at once.
DWORD WaitForSingleObject(HANDLE eventHandle, DWORD timeoutMs) {
  HidrawObject* event = findHidrawObject(eventHandle, HidrawEvent);
  if (event == nullptr) return WAIT_FAILED;
  if (event->signalled) return WAIT_OBJECT_0;
  HidrawObject* device = findPendingRead(eventHandle);
  if (device == nullptr) {
    ::poll(nullptr, 0, pollTimeout(timeoutMs));
    return WAIT_TIMEOUT;
  }
  pollfd waiting = {device->fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&waiting, 1, pollTimeout(timeoutMs));
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return WAIT_TIMEOUT;
  if (ready < 0 || (waiting.revents & POLLIN) == 0) return WAIT_FAILED;
  return completeHidrawRead(*device) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

// As on Windows, a cancelled read completes: it delivers nothing and signals its event.
BOOL CancelIo(HANDLE deviceHandle) {
  HidrawObject* device = findHidrawObject(deviceHandle, HidrawDevice);
  if (device == nullptr) return FALSE;
  if (device->readPending) {
    device->readOverlapped->Internal = requestFailed;
    signal(device->readOverlapped->hEvent, true);
  }
  device->readPending = false;
  return TRUE;
}

// Only the form that does not wait: the link waits on its event itself.
BOOL GetOverlappedResult(HANDLE, OVERLAPPED* overlapped, DWORD* transferred, BOOL) {
  if (overlapped->Internal == STATUS_PENDING) return failWith(ERROR_IO_INCOMPLETE);
  *transferred = overlapped->InternalHigh;
  return overlapped->Internal == 0 ? TRUE : failWith(errorGenFailure);
}

DWORD GetLastError() { return hidrawLastError(); }

BOOL ResetEvent(HANDLE eventHandle) {
  HidrawObject* event = findHidrawObject(eventHandle, HidrawEvent);
  if (event == nullptr) return FALSE;
  event->signalled = false;
  return TRUE;
}

}  // extern "C"
