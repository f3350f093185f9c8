// The HID device layer over the simulated HID devices: each function hands its call to
// SimHidDevices. A close ends no read on another thread here: the simulated devices are for
// one thread.
#include "HidDevice.h"
#include "SimHidDevices.h"

namespace {

SimHidDevices& devices() { return SimHidDevices::instance(); }

}  // namespace

bool hidIsOpen(const HidDevice& device) { return device.handle >= 0; }

std::int32_t hidListDevices(const HidMatch& match, HidDeviceInfo* listed, std::int32_t capacity) {
  return devices().list(match, listed, capacity);
}

bool hidOpenPath(HidDevice& device, const char* path) {
  device.handle = devices().open(path);
  return device.handle >= 0;
}

// In listing order; a device accept refuses is closed again and not counted.
bool hidOpenMatch(HidDevice& device, const HidMatch& match, std::int32_t index, HidAccept accept) {
  constexpr std::int32_t capacity = 16;
  HidDeviceInfo listed[capacity];
  std::int32_t count = devices().list(match, listed, capacity);
  std::int32_t accepted = 0;
  for (std::int32_t i = 0; i < count && i < capacity; ++i) {
    if (!hidOpenPath(device, listed[i].path)) continue;
    if (accept == nullptr || accept(device)) {
      if (accepted == index) return true;
      ++accepted;
    }
    hidClose(device);
  }
  return false;
}

std::int32_t hidRead(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  if (device.handle < 0) return hidReadFailed;
  return devices().read(device.handle, buffer, capacity, timeoutMs);
}

// The report at its own length: padding is a matter of some Windows stacks only.
bool hidWrite(HidDevice& device, const std::uint8_t* report, std::uint32_t length, std::uint32_t) {
  return device.handle >= 0 && devices().write(device.handle, report, length);
}

bool hidClose(HidDevice& device) {
  if (device.handle < 0) return false;
  bool closed = devices().close(device.handle);
  device.handle = -1;
  return closed;
}
