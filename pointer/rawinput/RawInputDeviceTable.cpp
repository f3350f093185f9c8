// The device table: the accepted mice in the order of the platform's device list.
#include "RawInputDriver.h"

namespace rawinput {

void addDevice(const RAWINPUTDEVICELIST& entry) {
  // Mice beyond the table get no slot.
  if (state().deviceCount >= deviceTableSize) return;
  if (!acceptDevice(entry)) return;
  DeviceSlot& slot = state().devices[state().deviceCount];
  slot = DeviceSlot{};
  readDeviceDescription(slot.name, sizeof slot.name, entry);
  slot.handle = entry.hDevice;
  ++state().deviceCount;
}

void listDevices() { listRawInputDevices(addDevice); }

}  // namespace rawinput
