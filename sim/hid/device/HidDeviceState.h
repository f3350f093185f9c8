// One open device of the simulated HID devices (SimHidDevices): the number of its handle.
#ifndef SIM_HID_DEVICE_HIDDEVICESTATE_H
#define SIM_HID_DEVICE_HIDDEVICESTATE_H

struct HidDevice {
  HidDevice() = default;
  HidDevice(const HidDevice&) = delete;
  HidDevice& operator=(const HidDevice&) = delete;

  int handle = -1;  // -1 while closed
};

#endif
