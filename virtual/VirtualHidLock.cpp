// The HID platform operations as the virtual handset libraries call them: each one holds the
// world lock around the simulator's own. The libraries are linked with --wrap for each name
// (see CMakeLists.txt), so their calls of X arrive here as __wrap_X. GetLastError needs no
// lock: the simulator keeps the last error per thread; nor does Sleep, which touches nothing of
// the world. (The simulator's waits never block in real time here: blockIdleWaits stays off.)
#include "SimWin32Api.h"
#include "VirtualWorld.h"

#define VIRTUAL_LOCKED(result, name, parameters, arguments)   \
  extern "C" result __wrap_##name parameters {                \
    std::lock_guard<std::mutex> hold(virtualWorldLock());     \
    return name arguments;                                    \
  }

VIRTUAL_LOCKED(void, HidD_GetHidGuid, (GUID * guid), (guid))
VIRTUAL_LOCKED(BOOLEAN, HidD_GetAttributes, (HANDLE device, HIDD_ATTRIBUTES* attributes), (device, attributes))
VIRTUAL_LOCKED(BOOLEAN, HidD_SetOutputReport, (HANDLE device, void* report, ULONG length), (device, report, length))
VIRTUAL_LOCKED(HDEVINFO, SetupDiGetClassDevsA, (const GUID* guid, LPCSTR enumerator, HWND parent, DWORD flags),
               (guid, enumerator, parent, flags))
VIRTUAL_LOCKED(BOOL, SetupDiEnumDeviceInterfaces,
               (HDEVINFO list, SP_DEVINFO_DATA* info, const GUID* guid, DWORD index, SP_DEVICE_INTERFACE_DATA* data),
               (list, info, guid, index, data))
VIRTUAL_LOCKED(BOOL, SetupDiGetDeviceInterfaceDetailA,
               (HDEVINFO list, SP_DEVICE_INTERFACE_DATA* data, SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail,
                DWORD detailSize, DWORD* requiredSize, SP_DEVINFO_DATA* info),
               (list, data, detail, detailSize, requiredSize, info))
VIRTUAL_LOCKED(BOOL, SetupDiDestroyDeviceInfoList, (HDEVINFO list), (list))
VIRTUAL_LOCKED(HANDLE, CreateFileA,
               (LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD creation, DWORD flags,
                HANDLE templateFile),
               (path, access, share, security, creation, flags, templateFile))
VIRTUAL_LOCKED(HANDLE, CreateEventA, (SECURITY_ATTRIBUTES * security, BOOL manualReset, BOOL initialState, LPCSTR name),
               (security, manualReset, initialState, name))
VIRTUAL_LOCKED(BOOL, WriteFile, (HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped),
               (file, buffer, length, written, overlapped))
VIRTUAL_LOCKED(BOOL, ReadFile, (HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped),
               (file, buffer, length, read, overlapped))
VIRTUAL_LOCKED(DWORD, WaitForSingleObject, (HANDLE object, DWORD timeoutMs), (object, timeoutMs))
VIRTUAL_LOCKED(DWORD, WaitForMultipleObjects, (DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs),
               (count, objects, waitAll, timeoutMs))
VIRTUAL_LOCKED(BOOL, SetEvent, (HANDLE event), (event))
VIRTUAL_LOCKED(BOOL, CancelIo, (HANDLE file), (file))
VIRTUAL_LOCKED(BOOL, GetOverlappedResult, (HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait),
               (file, overlapped, transferred, wait))
VIRTUAL_LOCKED(BOOL, ResetEvent, (HANDLE event), (event))
VIRTUAL_LOCKED(BOOL, CloseHandle, (HANDLE object), (object))
VIRTUAL_LOCKED(HANDLE, GetProcessHeap, (), ())
VIRTUAL_LOCKED(void*, HeapAlloc, (HANDLE heap, DWORD flags, SIZE_T bytes), (heap, flags, bytes))
VIRTUAL_LOCKED(BOOL, HeapFree, (HANDLE heap, DWORD flags, void* memory), (heap, flags, memory))
