#include "MouseRegistration.h"

namespace {

constexpr USHORT usagePageGenericDesktop = 1;
constexpr USHORT usageMouse = 2;
// Far more usages than a process registers; a longer table counts as unreadable.
constexpr UINT tableRoom = 64;

typedef UINT(WINAPI* ReadTable)(RAWINPUTDEVICE* devices, UINT* count, UINT size);

// Bound by name, as every user32 function the library calls, on first use.
ReadTable tableReader() {
  static ReadTable reader = nullptr;
  if (reader != nullptr) return reader;
  HMODULE user32 = LoadLibraryA("user32.dll");
  FARPROC address = user32 != nullptr ? GetProcAddress(user32, "GetRegisteredRawInputDevices") : nullptr;
  reader = reinterpret_cast<ReadTable>(reinterpret_cast<void (*)()>(address));
  return reader;
}

MouseRegistration holderOf(const RAWINPUTDEVICE* table, UINT count, HWND ours) {
  for (UINT i = 0; i < count; ++i) {
    if (table[i].usUsagePage != usagePageGenericDesktop || table[i].usUsage != usageMouse) continue;
    return table[i].hwndTarget == ours ? MouseRegistration::Ours : MouseRegistration::Others;
  }
  return MouseRegistration::None;
}

}  // namespace

MouseRegistration readMouseRegistration(HWND ours) {
  ReadTable read = tableReader();
  if (read == nullptr) return MouseRegistration::Unknown;
  RAWINPUTDEVICE table[tableRoom];
  UINT count = tableRoom;
  UINT got = read(table, &count, sizeof(RAWINPUTDEVICE));
  return got != static_cast<UINT>(-1) ? holderOf(table, got, ours) : MouseRegistration::Unknown;
}
