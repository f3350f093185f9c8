#include "HidLink.h"

namespace {

// How long a cancelled read or write may take to finish.
constexpr DWORD cancelledIoWaitMs = 1000;

}  // namespace

HidLink::HidLink() : deviceHandle(nullptr), completionEvent(nullptr), opened(false) {}

HidLink::~HidLink() {
  if (opened) close();
}

bool HidLink::isOpen() const { return opened; }

bool HidLink::open(std::uint16_t productId, std::uint16_t vendorId, std::int32_t index) {
  if (opened && !close()) return false;

  std::int32_t matches = 0;
  for (DWORD memberIndex = 0; openInterface(memberIndex); ++memberIndex) {
    HIDD_ATTRIBUTES attributes;
    attributes.Size = sizeof(attributes);
    if (!HidD_GetAttributes(deviceHandle, &attributes)) {
      releaseInterface();
      break;
    }
    if (attributes.ProductID == productId && attributes.VendorID == vendorId) {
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

// Takes a new list of the present HID interfaces on every call, so that the listing
// reflects the devices of this moment; the list is released on every path.
bool HidLink::openInterface(std::uint32_t memberIndex) {
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO list = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);

  bool described = false;
  SP_DEVICE_INTERFACE_DATA interfaceData;
  interfaceData.cbSize = sizeof(interfaceData);
  if (SetupDiEnumDeviceInterfaces(list, nullptr, &hidGuid, memberIndex, &interfaceData)) {
    described = openDescribedInterface(list, interfaceData);
  }
  SetupDiDestroyDeviceInfoList(list);
  return described;
}

// A detail record that cannot be sized, allocated or fetched makes the interface
// undescribable, which ends the search like the end of the list.
bool HidLink::openDescribedInterface(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interfaceData) {
  DWORD detailSize = 0;
  SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, nullptr, 0, &detailSize, nullptr);
  // A size that cannot hold the record's own size field leaves nothing to fetch into.
  if (detailSize < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return false;

  HANDLE heap = GetProcessHeap();
  auto* detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(HeapAlloc(heap, 0, detailSize));
  if (detail == nullptr) return false;

  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  bool fetched = SetupDiGetDeviceInterfaceDetailA(list, &interfaceData, detail, detailSize, nullptr, nullptr);
  if (fetched) openDevicePath(detail->DevicePath);
  HeapFree(heap, 0, detail);
  return fetched;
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

bool HidLink::write(const std::uint8_t* buffer, std::uint32_t length) {
  if (!opened) return false;
  DWORD written = 0;
  if (WriteFile(deviceHandle, buffer, length, &written, &overlapped)) return written == length;
  if (!HasOverlappedIoCompleted(&overlapped)) {
    cancelUnfinishedIo();
    ResetEvent(completionEvent);
  }
  return false;
}

// A transfer left unfinished still uses `overlapped`, the completion event and the
// caller's buffer, and the platform may finish its cancellation only later; wait for that,
// so that it cannot be taken for the completion of the next transfer nor touch the buffer
// after the call has returned. A transfer that never started (a device gone) costs no wait.
void HidLink::cancelUnfinishedIo() {
  CancelIo(deviceHandle);
  if (!HasOverlappedIoCompleted(&overlapped)) WaitForSingleObject(completionEvent, cancelledIoWaitMs);
}

bool HidLink::read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs) {
  if (!opened) return false;
  // The start call's result does not matter: the wait alone decides.
  ReadFile(deviceHandle, buffer, length, nullptr, &overlapped);
  bool completed = WaitForSingleObject(completionEvent, timeoutMs) == WAIT_OBJECT_0;
  if (!completed) cancelUnfinishedIo();
  ResetEvent(completionEvent);
  return completed;
}

bool HidLink::close() {
  if (!opened) return false;
  bool released = CloseHandle(deviceHandle) && CloseHandle(completionEvent);
  opened = false;
  return released;
}
