// The HID device layer: list the present HID devices of one vendor and some products in the
// platform's order, open one for shared reading and writing, read one input report with a
// time-out, write one output report, close. One implementation file per platform
// (platform/windows, platform/hidraw; sim/hid/device for the tests of the report protocol),
// each with its own HidDeviceState.h that defines HidDevice, the state of one open device. The caller owns that state, so any number of
// devices may be open at once; the layer keeps no state of its own.
#ifndef HANDSET_HIDDEVICE_H
#define HANDSET_HIDDEVICE_H

#include <cstdint>

#include "HidDeviceState.h"

// Long enough for a Windows interface path of a Bluetooth device, and for /dev/hidrawN.
constexpr std::uint32_t hidPathCapacity = 256;

struct HidMatch {
  std::uint16_t vendorId;
  const std::uint16_t* productIds;  // a device of any of these products matches
  std::uint32_t productCount;
};

struct HidDeviceInfo {
  char path[hidPathCapacity];
  std::uint16_t vendorId;
  std::uint16_t productId;
};

// What hidRead gives besides a byte count.
constexpr std::int32_t hidReadNothing = 0;   // no report within the time-out
constexpr std::int32_t hidReadFailed = -1;  // the device failed or is gone, or was closed

// Asked of each matching device, open, as the search comes to it: false passes the device
// over, uncounted, like one that cannot be opened (the search then closes it).
using HidAccept = bool (*)(HidDevice& device);

// Opens the index-th matching device in listing order (counted from 0). Devices that cannot
// be opened or described, and those accept (when given) refuses, are passed over and not
// counted. device must not be open.
bool hidOpenMatch(HidDevice& device, const HidMatch& match, std::int32_t index, HidAccept accept = nullptr);

// Stores the matching devices in listing order, at most capacity of them; returns how many
// match (also those beyond capacity). A device the layer cannot describe is not listed.
std::int32_t hidListDevices(const HidMatch& match, HidDeviceInfo* devices, std::int32_t capacity);

// Opens the device at a path that hidListDevices gave.
bool hidOpenPath(HidDevice& device, const char* path);

// Reads one input report into buffer: its byte count (at most capacity), hidReadNothing when
// none came within timeoutMs, hidReadFailed when the device failed or was closed. A timeoutMs
// of 0 takes a report that is already waiting and does not wait for one.
std::int32_t hidRead(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs);

// Writes one output report (report ID first) of length bytes; true when the device took all
// of it. report holds paddedLength bytes, zero after length: the report padded to the
// device's output report length, for the stacks that take only that (see the Windows file).
bool hidWrite(HidDevice& device, const std::uint8_t* report, std::uint32_t length, std::uint32_t paddedLength);

// Releases the device; true when every platform handle was released. The device counts as
// closed afterwards in every case. On Windows and on Linux another thread may call it while
// a read waits: that read then ends at once with hidReadFailed, and the handles are released
// after it has left them. (The simulated devices of the tests are for one thread.)
bool hidClose(HidDevice& device);

bool hidIsOpen(const HidDevice& device);

#endif
