// Our own declarations of the HID, SetupAPI and kernel32 operations that the Windows HID
// device layer uses, for building it on other systems over the simulated HID bus. The records
// follow the 32-bit Windows layout, so the size fields the layer sets are the ones the 32-bit
// platform expects (28 and 5). SimHidPlatform.cpp provides the functions.
#ifndef SIM_HID_SIMWIN32API_H
#define SIM_HID_SIMWIN32API_H

#include <cstdint>

typedef void* HANDLE;
typedef void* HWND;
typedef void* HDEVINFO;
// Fixed at 32 bits, because unsigned long is 64 bits wide on many other 64-bit systems and would
// change the size of every record below.
typedef std::uint32_t DWORD;
typedef std::uint32_t ULONG;
typedef std::uint16_t USHORT;
typedef int BOOL;
typedef unsigned char BOOLEAN;
typedef char CHAR;
typedef std::uintptr_t SIZE_T;
typedef const char* LPCSTR;

#define TRUE 1
#define FALSE 0

// 4 + 2 + 2 + 8 = 16 bytes with no padding, which the size of SP_DEVICE_INTERFACE_DATA builds on.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

struct SECURITY_ATTRIBUTES;
struct SP_DEVINFO_DATA;

// The request goes on using this record and its event after the starting call returns, so both
// must outlive it. One record serves one unfinished request at a time.
struct OVERLAPPED {
  DWORD Internal;      // status of the request: STATUS_PENDING while unfinished
  DWORD InternalHigh;  // bytes transferred
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};

// cbSize comes to 4 + 16 + 4 + 4 = 28. With a pointer-sized Reserved, as in a 64-bit Windows
// build, it would be 32.
struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  DWORD Reserved;
};

#pragma pack(push, 1)
// Byte packing makes the size 4 + 1 = 5; with natural alignment three bytes of tail padding would
// make it 8. DevicePath is only the start of the path, so the buffer behind this record has to be
// larger than sizeof, while cbSize stays 5.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  DWORD cbSize;
  CHAR DevicePath[1];
};
#pragma pack(pop)

// The members add up to 10 bytes, and the alignment of ULONG rounds sizeof up to 12.
struct HIDD_ATTRIBUTES {
  ULONG Size;
  USHORT VendorID;
  USHORT ProductID;
  USHORT VersionNumber;
};

// All bits set, so not null: a null check alone misses a failed CreateFileA, whereas CreateEventA
// reports failure with null.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(~static_cast<std::uintptr_t>(0)))

constexpr DWORD DIGCF_PRESENT = 0x02;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
// Same bit as GENERIC_WRITE, but it belongs in the flags argument of CreateFileA, not in access.
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
// A wait for any of several objects returns this plus the index of the object: 2 means the third
// handle in the array.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
constexpr DWORD STATUS_PENDING = 0x103;
constexpr DWORD ERROR_IO_INCOMPLETE = 996;
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

// Looks at the status only and neither waits nor fetches the result. A zeroed record that was
// never started also counts as completed.
#define HasOverlappedIoCompleted(lpOverlapped) ((lpOverlapped)->Internal != STATUS_PENDING)

extern "C" {

void HidD_GetHidGuid(GUID* hidGuid);
BOOLEAN HidD_GetAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes);
BOOLEAN HidD_SetOutputReport(HANDLE device, void* report, ULONG length);

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* deviceInfo, const GUID* classGuid,
                                 DWORD memberIndex, SP_DEVICE_INTERFACE_DATA* interfaceData);
// The path length is not known beforehand, so callers ask for requiredSize first and call again
// with a buffer of that size.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA* deviceInfo);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list);

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCSTR name);
// With an overlapped record, FALSE together with ERROR_IO_PENDING means the request is under way,
// not that it failed. The same holds for ReadFile.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped);
BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped);
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs);
BOOL SetEvent(HANDLE event);
void Sleep(DWORD ms);
BOOL CancelIo(HANDLE file);
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE object);
DWORD GetLastError();

HANDLE GetProcessHeap();
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, void* memory);

}  // extern "C"

#endif
