#include "HidLink.h"

namespace {

// How long a pending write may take: a Bluetooth round trip is a few milliseconds.
constexpr DWORD pendingWriteWaitMs = 100;
// How long a cancelled read or write may take to finish.
constexpr DWORD cancelledIoWaitMs = 1000;

}  // namespace

HidLink::HidLink() : deviceHandle(nullptr), completionEvent(nullptr), opened(false) {}

HidLink::~HidLink() {
  if (opened) close();
}

bool HidLink::isOpen() const { return opened; }

bool HidLink::open(std::uint16_t productId, std::uint16_t vendorId, std::int32_t index) {
  return open(&productId, 1, vendorId, index);
}

// Interfaces the link cannot use (a keyboard or mouse the system holds, a node without
// access rights, one that cannot be described) are passed over: only the end of the list,
// a failed listing or a detail buffer that cannot be allocated ends the search.
bool HidLink::open(const std::uint16_t* productIds, std::uint32_t productCount, std::uint16_t vendorId,
                   std::int32_t index) {
  if (opened && !close()) return false;

  std::int32_t matches = 0;
  for (DWORD memberIndex = 0;; ++memberIndex) {
    Probe probe = openInterface(memberIndex);
    if (probe == ProbeListEnd) break;
    if (probe == ProbeUndescribed) continue;
    if (heldDeviceMatches(productIds, productCount, vendorId)) {
      if (matches == index) {
        opened = true;
        return true;
      }
      ++matches;
    }
    releaseInterface();
  }
  return opened;
}

// A device that did not open fails its attribute query, and so does not match.
bool HidLink::heldDeviceMatches(const std::uint16_t* productIds, std::uint32_t productCount,
                                std::uint16_t vendorId) {
  HIDD_ATTRIBUTES attributes;
  attributes.Size = sizeof(attributes);
  if (!HidD_GetAttributes(deviceHandle, &attributes) || attributes.VendorID != vendorId) return false;
  for (std::uint32_t i = 0; i < productCount; ++i) {
    if (attributes.ProductID == productIds[i]) return true;
  }
  return false;
}

// Takes a new list of the present HID interfaces on every call, so that the listing
// reflects the devices of this moment; the list is released on every path.
HidLink::Probe HidLink::openInterface(std::uint32_t memberIndex) {
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO list = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);

  Probe probe = ProbeListEnd;
  SP_DEVICE_INTERFACE_DATA interfaceData;
  interfaceData.cbSize = sizeof(interfaceData);
  if (SetupDiEnumDeviceInterfaces(list, nullptr, &hidGuid, memberIndex, &interfaceData)) {
    probe = openDescribedInterface(list, interfaceData);
  }
  SetupDiDestroyDeviceInfoList(list);
  return probe;
}

// A detail record that cannot be sized or fetched leaves the interface undescribed; a
// buffer that cannot be allocated ends the search, as the next one would fail alike.
HidLink::Probe HidLink::openDescribedInterface(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interfaceData) {
  DWORD detailSize = 0;
  SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, nullptr, 0, &detailSize, nullptr);
  // A size that cannot hold the record's own size field leaves nothing to fetch into.
  if (detailSize < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return ProbeUndescribed;

  HANDLE heap = GetProcessHeap();
  auto* detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(HeapAlloc(heap, 0, detailSize));
  if (detail == nullptr) return ProbeListEnd;

  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  bool fetched = SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, detail, detailSize, nullptr, nullptr);
  if (fetched) openDevicePath(detail->DevicePath);
  HeapFree(heap, 0, detail);
  return fetched ? ProbeOpened : ProbeUndescribed;
}

// Stores whatever the platform yields, the invalid values included: a device that did
// not open is caught by the attribute query that follows.
void HidLink::openDevicePath(const char* devicePath) {
  deviceHandle = CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  completionEvent = CreateEventA(nullptr, TRUE, TRUE, "");
  overlapped.Offset = 0;
  overlapped.OffsetHigh = 0;
  overlapped.hEvent = completionEvent;
}

void HidLink::releaseInterface() {
  CloseHandle(deviceHandle);
  CloseHandle(completionEvent);
}

// HID writes are whole reports or nothing, and stacks report different byte counts for
// them (the payload, the padded report): a write that completes without error counts as
// done whatever count it reports.
bool HidLink::write(const std::uint8_t* buffer, std::uint32_t length) {
  if (!opened) return false;
  // The count is not wanted: with an overlapped record the documentation advises none.
  bool completedAtOnce = WriteFile(deviceHandle, buffer, length, nullptr, &overlapped) != FALSE;
  return finishTransfer(completedAtOnce, pendingWriteWaitMs);
}

bool HidLink::read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs) {
  if (!opened) return false;
  bool completedAtOnce = ReadFile(deviceHandle, buffer, length, nullptr, &overlapped) != FALSE;
  return finishTransfer(completedAtOnce, timeoutMs);
}

// Whether a transfer is in flight is told by its start call alone: after a start that
// failed at once the record's status word means nothing, and nothing is to be waited for
// or cancelled. The event is left non-signalled on every path.
bool HidLink::finishTransfer(bool completedAtOnce, std::uint32_t timeoutMs) {
  bool done = completedAtOnce || (GetLastError() == ERROR_IO_PENDING && awaitInFlight(timeoutMs));
  ResetEvent(completionEvent);
  return done;
}

// True when the transfer completed without error within timeoutMs; otherwise it is
// cancelled and its cancellation waited for.
bool HidLink::awaitInFlight(std::uint32_t timeoutMs) {
  if (WaitForSingleObject(completionEvent, timeoutMs) != WAIT_OBJECT_0) {
    cancelInFlight();
    return false;
  }
  DWORD transferred = 0;
  return GetOverlappedResult(deviceHandle, &overlapped, &transferred, FALSE) != FALSE;
}

// A cancelled transfer still uses `overlapped`, the completion event and the caller's
// buffer, and the platform may finish its cancellation only later; wait for that, so
// that it cannot be taken for the completion of the next transfer nor touch the buffer
// after the call has returned.
void HidLink::cancelInFlight() {
  CancelIo(deviceHandle);
  if (!HasOverlappedIoCompleted(&overlapped)) WaitForSingleObject(completionEvent, cancelledIoWaitMs);
}

bool HidLink::close() {
  if (!opened) return false;
  bool released = CloseHandle(deviceHandle) && CloseHandle(completionEvent);
  opened = false;
  return released;
}
