// Word of HID devices that arrive and leave: each poll lists the matching devices again and
// reports the paths that were not listed before (arrived) and those no longer listed (left),
// against the listing of the previous poll. Built on hidListDevices alone, so it serves every
// platform; the first poll reports every device present as arrived. No state outside the
// object: a library may keep several, one per set of products.
#ifndef HANDSET_HIDDEVICEWATCH_H
#define HANDSET_HIDDEVICEWATCH_H

#include <cstdint>

#include "HidDevice.h"

enum HidChangeKind : std::uint8_t { HidDeviceArrived, HidDeviceLeft };

struct HidChange {
  HidChangeKind kind;
  HidDeviceInfo device;
};

class HidDeviceWatch {
 public:
  static constexpr std::int32_t capacity = 16;  // devices followed at once

  explicit HidDeviceWatch(const HidMatch& match);

  // Stores at most changeCapacity changes, departures first, and returns how many it stored.
  // Changes beyond changeCapacity are reported by the next poll.
  std::int32_t poll(HidChange* changes, std::int32_t changeCapacity);

 private:
  HidMatch match_;
  HidDeviceInfo known_[capacity];
  std::int32_t knownCount_ = 0;
};

#endif
