// Device listing for the HID link over hidraw: a list is the hidraw nodes present when it
// is taken, in ascending numeric order, and each interface's path is /dev/hidrawN.
#include <cstdio>
#include <cstring>

#include "HidrawListing.h"
#include "HidrawObjects.h"

namespace {

constexpr char hidrawClassDirectory[] = "/sys/class/hidraw";
constexpr std::size_t pathCapacity = 32;

// The device path of a listed interface, whose hidraw number the listing keeps in Reserved.
std::size_t devicePath(const SP_DEVICE_INTERFACE_DATA& interfaceData, char (&path)[pathCapacity]) {
  int length = std::snprintf(path, pathCapacity, "/dev/hidraw%u", static_cast<unsigned>(interfaceData.Reserved));
  return length < 0 ? 0 : static_cast<std::size_t>(length);
}

}  // namespace

extern "C" {

void HidD_GetHidGuid(GUID* hidGuid) { *hidGuid = GUID{}; }

HDEVINFO SetupDiGetClassDevsA(const GUID*, LPCSTR, HWND, DWORD) {
  HidrawObject* list = newHidrawObject(HidrawList);
  if (list == nullptr) return INVALID_HANDLE_VALUE;
  list->count = listHidrawNumbers(hidrawClassDirectory, list->numbers, hidrawListCapacity);
  return hidrawHandle(list);
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO listHandle, SP_DEVINFO_DATA*, const GUID* classGuid, DWORD memberIndex,
                                 SP_DEVICE_INTERFACE_DATA* interfaceData) {
  HidrawObject* list = findHidrawObject(listHandle, HidrawList);
  if (list == nullptr || memberIndex >= static_cast<DWORD>(list->count)) return FALSE;
  interfaceData->InterfaceClassGuid = *classGuid;
  interfaceData->Flags = 0;
  interfaceData->Reserved = static_cast<DWORD>(list->numbers[memberIndex]);
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO listHandle, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA*) {
  if (findHidrawObject(listHandle, HidrawList) == nullptr) return FALSE;
  char path[pathCapacity];
  std::size_t pathLength = devicePath(*interfaceData, path);
  DWORD needed = static_cast<DWORD>(sizeof(detail->cbSize) + pathLength + 1);
  if (requiredSize != nullptr) *requiredSize = needed;
  if (detail == nullptr || detailSize < needed) return FALSE;
  std::memcpy(detail->DevicePath, path, pathLength + 1);
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO listHandle) {
  HidrawObject* list = findHidrawObject(listHandle, HidrawList);
  if (list == nullptr) return FALSE;
  freeHidrawObject(list);
  return TRUE;
}

}  // extern "C"
