// Compiled with _SETUPAPI_, so that the SetupAPI declarations are not imports and these
// definitions take their place.
#include "ListedInterface.h"

#include <windows.h>
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <cstring>

namespace {

std::string listedPath;
char theList;

}  // namespace

void listInterface(const std::string& devicePath) { listedPath = devicePath; }

extern "C" {

void NTAPI HidD_GetHidGuid(LPGUID hidGuid) { std::memset(hidGuid, 0, sizeof(*hidGuid)); }

BOOLEAN NTAPI HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
  if (device == INVALID_HANDLE_VALUE || device == nullptr) return FALSE;
  attributes->VendorID = 0x057E;
  attributes->ProductID = 0x0306;
  attributes->VersionNumber = 0x0100;
  return TRUE;
}

// A pipe or a file takes no HID request of its own; the link writes to them with WriteFile.
BOOLEAN NTAPI HidD_SetOutputReport(HANDLE, PVOID, ULONG) { return FALSE; }

HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID*, PCSTR, HWND, DWORD) { return &theList; }

WINBOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO, PSP_DEVINFO_DATA, const GUID*, DWORD memberIndex,
                                           PSP_DEVICE_INTERFACE_DATA) {
  return memberIndex == 0 ? TRUE : FALSE;
}

WINBOOL WINAPI SetupDiGetDeviceInterfaceDetailA(HDEVINFO, PSP_DEVICE_INTERFACE_DATA,
                                                PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                                PDWORD requiredSize, PSP_DEVINFO_DATA) {
  DWORD needed = static_cast<DWORD>(sizeof(DWORD) + listedPath.size() + 1);
  if (requiredSize != nullptr) *requiredSize = needed;
  if (detail == nullptr || detailSize < needed) return FALSE;
  std::memcpy(detail->DevicePath, listedPath.c_str(), listedPath.size() + 1);
  return TRUE;
}

WINBOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO) { return TRUE; }

}  // extern "C"
