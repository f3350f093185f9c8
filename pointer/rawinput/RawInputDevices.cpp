// The device table: the accepted mice in the order of the platform's device list.
#include "RawInputBinding.h"
#include "RawInputDriver.h"

DeviceSlot deviceTable[deviceTableSize];
int32_t deviceCount = 0;

namespace {

// A device list longer than this counts as a failed query.
constexpr UINT deviceListBound = 512;

// The Remote Desktop virtual mouse, which is never listed.
const char remoteDesktopMousePrefix[] = "\\??\\Root#RDP_MOU#0000#";
constexpr uint32_t remoteDesktopMousePrefixLength = sizeof remoteDesktopMousePrefix - 1;  // 22

bool isRemoteDesktopMouse(const char* name, uint32_t length) {
  if (length < remoteDesktopMousePrefixLength) return false;
  for (uint32_t i = 0; i < remoteDesktopMousePrefixLength; ++i) {
    if (name[i] != remoteDesktopMousePrefix[i]) return false;
  }
  return true;
}

}  // namespace

bool acceptDevice(const RAWINPUTDEVICELIST& entry) {
  if (entry.dwType != RIM_TYPEMOUSE) return false;
  char name[deviceNameBound];
  uint32_t length = 0;
  if (!readDeviceName(entry.hDevice, name, length)) return false;
  return !isRemoteDesktopMouse(name, length);
}

void addDevice(const RAWINPUTDEVICELIST& entry) {
  // Mice beyond the table get no slot.
  if (deviceCount >= deviceTableSize) return;
  if (!acceptDevice(entry)) return;
  DeviceSlot& slot = deviceTable[deviceCount];
  slot = DeviceSlot{};
  readDeviceDescription(slot.name, sizeof slot.name, entry);
  slot.handle = entry.hDevice;
  ++deviceCount;
}

void listDevices() {
  UINT announced = 0;
  bound.GetRawInputDeviceList(nullptr, &announced, sizeof(RAWINPUTDEVICELIST));
  if (announced == 0 || announced > deviceListBound) return;
  RAWINPUTDEVICELIST list[deviceListBound];
  UINT count = announced;
  UINT read = bound.GetRawInputDeviceList(list, &count, sizeof(RAWINPUTDEVICELIST));
  // The list may have changed since it was counted: take only what this call filled in.
  if (read == static_cast<UINT>(-1)) return;
  UINT usable = read < announced ? read : announced;
  for (UINT i = 0; i < usable; ++i) addDevice(list[i]);
}
