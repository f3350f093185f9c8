// The HID device layer on Windows: SetupAPI lists the HID interfaces, CreateFileA opens one
// for shared overlapped I/O, and every read and write goes through the device's one
// overlapped record. Its rules:
// - an interface that cannot be described, opened or queried is passed over, not counted;
// - a transfer is in flight only when its start said ERROR_IO_PENDING; one that failed at
//   once is neither waited for nor cancelled;
// - a transfer that does not finish within its bound is cancelled, and its cancellation is
//   waited for, so that it cannot be taken for the completion of the next one;
// - a transfer the platform refused to cancel keeps the record until it completes; the
//   transfers asked for meanwhile fail at once instead of starting on a record in use;
// - an output report is written at its own length; a stack that refuses a write shorter than
//   the output report length (ERROR_INVALID_USER_BUFFER, Windows 7's) gets the padded report
//   through HidD_SetOutputReport, then through WriteFile, and the form that worked is kept;
// - at most one probed device is open at any time while the layer searches;
// - hidClose from another thread ends a waiting read at once: the read waits on the close
//   event beside its completion, cancels its own request (CancelIo cancels only the calling
//   thread's I/O) and waits for the cancellation; the closing thread releases the handles
//   once every transfer under way has left.
#include "HidDevice.h"

namespace {

// How long a pending write may take: a Bluetooth round trip is a few milliseconds.
constexpr DWORD pendingWriteWaitMs = 100;
// How long a cancelled read or write may take to finish.
constexpr DWORD cancelledIoWaitMs = 1000;

// What probing one listed interface gave: the end of the search, an interface that could
// not be described (passed over), or one whose path was opened.
enum Probe { ProbeListEnd, ProbeUndescribed, ProbeOpened };

// Stores whatever the platform yields, the invalid values included: a device that did not
// open is caught by the attribute query that follows.
void openDevicePath(HidDevice& device, const char* devicePath) {
  device.deviceHandle = CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  device.completionEvent = CreateEventA(nullptr, TRUE, TRUE, "");
  device.closeEvent = CreateEventA(nullptr, TRUE, FALSE, "");
  device.closing.store(false);
  device.overlapped.Offset = 0;
  device.overlapped.OffsetHigh = 0;
  device.overlapped.hEvent = device.completionEvent;
  device.recordBusy = false;
  device.writeForm = HidDevice::WriteOwnLength;
}

// Whatever of a probed interface opened; no transfer of a probe is in flight.
void releaseInterface(HidDevice& device) {
  CloseHandle(device.deviceHandle);
  CloseHandle(device.completionEvent);
  CloseHandle(device.closeEvent);
}

// The completion event goes only with the device handle: while the device is held, a
// transfer may still signal it. Nothing but hidClose signals the close event.
bool releaseOpenDevice(HidDevice& device) {
  bool released = CloseHandle(device.deviceHandle) && CloseHandle(device.completionEvent);
  return CloseHandle(device.closeEvent) && released;
}

void copyPath(const char* from, char* to) {
  std::uint32_t i = 0;
  for (; i + 1 < hidPathCapacity && from[i] != '\0'; ++i) to[i] = from[i];
  to[i] = '\0';
}

// A detail record that cannot be sized or fetched leaves the interface undescribed; a buffer
// that cannot be allocated ends the search, as the next one would fail alike. path, when
// given, receives the device path.
Probe openDescribedInterface(HidDevice& device, HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interfaceData, char* path) {
  DWORD detailSize = 0;
  SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, nullptr, 0, &detailSize, nullptr);
  // A size that cannot hold the record's own size field leaves nothing to fetch into.
  if (detailSize < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return ProbeUndescribed;

  HANDLE heap = GetProcessHeap();
  auto* detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(HeapAlloc(heap, 0, detailSize));
  if (detail == nullptr) return ProbeListEnd;

  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  bool fetched = SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, detail, detailSize, nullptr, nullptr);
  if (fetched) {
    openDevicePath(device, detail->DevicePath);
    if (path != nullptr) copyPath(detail->DevicePath, path);
  }
  HeapFree(heap, 0, detail);
  return fetched ? ProbeOpened : ProbeUndescribed;
}

// Takes a new list of the present HID interfaces on every call, so that the listing reflects
// the devices of this moment; the list is released on every path.
Probe openInterface(HidDevice& device, DWORD memberIndex, char* path) {
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO list = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);

  Probe probe = ProbeListEnd;
  SP_DEVICE_INTERFACE_DATA interfaceData;
  interfaceData.cbSize = sizeof(interfaceData);
  if (SetupDiEnumDeviceInterfaces(list, nullptr, &hidGuid, memberIndex, &interfaceData)) {
    probe = openDescribedInterface(device, list, interfaceData, path);
  }
  SetupDiDestroyDeviceInfoList(list);
  return probe;
}

// A device that did not open fails its attribute query, and so does not match.
bool probedDeviceMatches(const HidDevice& device, const HidMatch& match, HIDD_ATTRIBUTES& attributes) {
  attributes.Size = sizeof(attributes);
  if (!HidD_GetAttributes(device.deviceHandle, &attributes) || attributes.VendorID != match.vendorId) return false;
  for (std::uint32_t i = 0; i < match.productCount; ++i) {
    if (attributes.ProductID == match.productIds[i]) return true;
  }
  return false;
}

// A cancelled transfer still uses the overlapped record, the completion event and the
// caller's buffer, and the platform may finish its cancellation only later; wait for that,
// so that it cannot be taken for the completion of the next transfer nor touch the buffer
// after the call has returned.
void cancelInFlight(HidDevice& device) {
  CancelIo(device.deviceHandle);
  if (!HasOverlappedIoCompleted(&device.overlapped)) WaitForSingleObject(device.completionEvent, cancelledIoWaitMs);
}

// The byte count of a finished transfer, or -1 when it finished in error.
std::int32_t finishedCount(HidDevice& device) {
  DWORD transferred = 0;
  if (!GetOverlappedResult(device.deviceHandle, &device.overlapped, &transferred, FALSE)) return -1;
  return static_cast<std::int32_t>(transferred);
}

// A read waits for its report or for hidClose, whichever comes first; a write only for its
// completion (its bound is short).
DWORD awaitCompletion(HidDevice& device, DWORD timeoutMs, bool reading) {
  if (!reading) return WaitForSingleObject(device.completionEvent, timeoutMs);
  HANDLE wakers[2] = {device.completionEvent, device.closeEvent};
  return WaitForMultipleObjects(2, wakers, FALSE, timeoutMs);
}

// A transfer in flight that completes within timeoutMs gives its count (-1 in error); one
// that does not, or a read that hidClose ended, is cancelled. A read that completed while
// its cancellation was on its way (a report arriving at the last moment) gives its report
// like any other; a cancelled one gives nothing. A cancelled write has failed, whatever
// became of it, and so has a read of a device being closed.
std::int32_t awaitInFlight(HidDevice& device, DWORD timeoutMs, bool reading) {
  DWORD woken = awaitCompletion(device, timeoutMs, reading);
  if (woken == WAIT_OBJECT_0) return finishedCount(device);
  cancelInFlight(device);
  if (!reading || woken == WAIT_OBJECT_0 + 1) return -1;
  std::int32_t late = HasOverlappedIoCompleted(&device.overlapped) ? finishedCount(device) : -1;
  return late > 0 ? late : hidReadNothing;
}

// Whether a transfer is in flight is told by its start call alone: after a start that failed
// at once the record's status word means nothing, and nothing is to be waited for or
// cancelled. The event is left non-signalled on every path.
std::int32_t finishTransfer(HidDevice& device, bool completedAtOnce, DWORD timeoutMs, bool reading) {
  std::int32_t result = -1;
  if (completedAtOnce) {
    result = finishedCount(device);
  } else if (GetLastError() == ERROR_IO_PENDING) {
    result = awaitInFlight(device, timeoutMs, reading);
    device.recordBusy = !HasOverlappedIoCompleted(&device.overlapped);
  }
  ResetEvent(device.completionEvent);
  return result;
}

// Whether a new transfer may use the record: not while one the platform would not cancel is
// still unfinished.
bool recordFree(HidDevice& device) {
  if (device.recordBusy && HasOverlappedIoCompleted(&device.overlapped)) device.recordBusy = false;
  return !device.recordBusy;
}

}  // namespace

bool hidIsOpen(const HidDevice& device) { return device.opened.load(); }

// A match is open while accept looks at it: accept reads and writes through the layer.
bool hidOpenMatch(HidDevice& device, const HidMatch& match, std::int32_t index, HidAccept accept) {
  std::int32_t matches = 0;
  for (DWORD memberIndex = 0;; ++memberIndex) {
    Probe probe = openInterface(device, memberIndex, nullptr);
    if (probe == ProbeListEnd) break;
    if (probe == ProbeUndescribed) continue;
    HIDD_ATTRIBUTES attributes;
    if (probedDeviceMatches(device, match, attributes)) {
      device.opened = true;
      bool accepted = accept == nullptr || accept(device);
      device.opened = false;
      if (accepted && matches == index) {
        device.opened = true;
        return true;
      }
      if (accepted) ++matches;
    }
    releaseInterface(device);
  }
  return false;
}

std::int32_t hidListDevices(const HidMatch& match, HidDeviceInfo* devices, std::int32_t capacity) {
  std::int32_t matches = 0;
  HidDevice probed;
  for (DWORD memberIndex = 0;; ++memberIndex) {
    char path[hidPathCapacity];
    Probe probe = openInterface(probed, memberIndex, path);
    if (probe == ProbeListEnd) break;
    if (probe == ProbeUndescribed) continue;
    HIDD_ATTRIBUTES attributes;
    if (probedDeviceMatches(probed, match, attributes)) {
      if (matches < capacity) {
        copyPath(path, devices[matches].path);
        devices[matches].vendorId = attributes.VendorID;
        devices[matches].productId = attributes.ProductID;
      }
      ++matches;
    }
    releaseInterface(probed);
  }
  return matches;
}

bool hidOpenPath(HidDevice& device, const char* path) {
  openDevicePath(device, path);
  if (device.deviceHandle == INVALID_HANDLE_VALUE || device.completionEvent == nullptr || device.closeEvent == nullptr) {
    releaseInterface(device);
    return false;
  }
  device.opened = true;
  return true;
}

namespace {

// HID writes are whole reports or nothing, and stacks report different byte counts for them
// (the payload, the padded report): a write that completes without error counts as done
// whatever count it reports. refusedLength tells a start refused for its length.
bool writeReport(HidDevice& device, const std::uint8_t* report, std::uint32_t length, bool& refusedLength) {
  // The count is not wanted: with an overlapped record the documentation advises none.
  bool completedAtOnce = WriteFile(device.deviceHandle, report, length, nullptr, &device.overlapped) != FALSE;
  refusedLength = !completedAtOnce && GetLastError() == ERROR_INVALID_USER_BUFFER;
  return finishTransfer(device, completedAtOnce, pendingWriteWaitMs, false) >= 0;
}

bool setOutputReport(HidDevice& device, const std::uint8_t* report, std::uint32_t paddedLength) {
  return HidD_SetOutputReport(device.deviceHandle, const_cast<std::uint8_t*>(report), paddedLength) != FALSE;
}

// After a write refused for its length: the padded report through the class driver's own
// request, then as a padded write.
bool writeOtherwise(HidDevice& device, const std::uint8_t* report, std::uint32_t paddedLength) {
  if (setOutputReport(device, report, paddedLength)) {
    device.writeForm = HidDevice::WriteSetOutputReport;
    return true;
  }
  bool refused = false;
  if (!writeReport(device, report, paddedLength, refused)) return false;
  device.writeForm = HidDevice::WritePadded;
  return true;
}

bool writeInForm(HidDevice& device, const std::uint8_t* report, std::uint32_t length, std::uint32_t paddedLength) {
  if (!recordFree(device)) return false;
  bool refusedLength = false;
  switch (device.writeForm) {
    case HidDevice::WriteSetOutputReport: return setOutputReport(device, report, paddedLength);
    case HidDevice::WritePadded: return writeReport(device, report, paddedLength, refusedLength);
    case HidDevice::WriteOwnLength: break;
  }
  if (writeReport(device, report, length, refusedLength)) return true;
  return refusedLength && paddedLength > length && writeOtherwise(device, report, paddedLength);
}

std::int32_t readReport(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  if (!recordFree(device)) return hidReadNothing;
  bool completedAtOnce = ReadFile(device.deviceHandle, buffer, capacity, nullptr, &device.overlapped) != FALSE;
  std::int32_t result = finishTransfer(device, completedAtOnce, timeoutMs, true);
  return result < 0 ? hidReadFailed : result;
}

// Counted while under way, so that hidClose on another thread waits for it to leave; one
// that comes after the close began does not start.
class Transfer {
 public:
  explicit Transfer(HidDevice& device) : device_(device) { device_.transfers.fetch_add(1); }
  ~Transfer() { device_.transfers.fetch_sub(1); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  bool mayStart() const { return !device_.closing.load(); }

 private:
  HidDevice& device_;
};

}  // namespace

bool hidWrite(HidDevice& device, const std::uint8_t* report, std::uint32_t length, std::uint32_t paddedLength) {
  if (!device.opened.load()) return false;
  Transfer transfer(device);
  return transfer.mayStart() && writeInForm(device, report, length, paddedLength);
}

std::int32_t hidRead(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  if (!device.opened.load()) return hidReadFailed;
  Transfer transfer(device);
  return transfer.mayStart() ? readReport(device, buffer, capacity, timeoutMs) : hidReadFailed;
}

// Wakes a read that waits and lets every transfer under way leave before the handles go, so
// that no other thread touches a handle the system may already have handed out again.
bool hidClose(HidDevice& device) {
  if (!device.opened.load() || device.closing.exchange(true)) return false;
  SetEvent(device.closeEvent);
  while (device.transfers.load() != 0) Sleep(1);
  bool released = releaseOpenDevice(device);
  device.opened.store(false);
  return released;
}
