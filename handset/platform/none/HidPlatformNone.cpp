// The HID platform of the Linux libraries until a real one exists: it lists no device,
// so a search finds nothing and every device operation fails.
#include "HidPlatform.h"

namespace {

char emptyList;
char noHeap;

}  // namespace

extern "C" {

void HidD_GetHidGuid(GUID* hidGuid) { *hidGuid = GUID{}; }
BOOLEAN HidD_GetAttributes(HANDLE, HIDD_ATTRIBUTES*) { return FALSE; }

HDEVINFO SetupDiGetClassDevsA(const GUID*, LPCSTR, HWND, DWORD) { return &emptyList; }
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO, SP_DEVINFO_DATA*, const GUID*, DWORD,
                                 SP_DEVICE_INTERFACE_DATA*) {
  return FALSE;
}
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO, SP_DEVICE_INTERFACE_DATA*,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A*, DWORD, DWORD*,
                                      SP_DEVINFO_DATA*) {
  return FALSE;
}
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO) { return TRUE; }

HANDLE CreateFileA(LPCSTR, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
  return INVALID_HANDLE_VALUE;
}
HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL, BOOL, LPCSTR) { return nullptr; }
BOOL WriteFile(HANDLE, const void*, DWORD, DWORD*, OVERLAPPED*) { return FALSE; }
BOOL ReadFile(HANDLE, void*, DWORD, DWORD*, OVERLAPPED*) { return FALSE; }
DWORD WaitForSingleObject(HANDLE, DWORD) { return WAIT_FAILED; }
BOOL CancelIo(HANDLE) { return FALSE; }
BOOL GetOverlappedResult(HANDLE, OVERLAPPED*, DWORD*, BOOL) { return FALSE; }
DWORD GetLastError() { return 0; }
BOOL ResetEvent(HANDLE) { return FALSE; }
BOOL CloseHandle(HANDLE) { return FALSE; }

HANDLE GetProcessHeap() { return &noHeap; }
void* HeapAlloc(HANDLE, DWORD, SIZE_T) { return nullptr; }
BOOL HeapFree(HANDLE, DWORD, void*) { return FALSE; }

}  // extern "C"
