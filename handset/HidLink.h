// One open HID device, found as the index-th present interface with the given vendor
// identifier and one of the given product identifiers, held for reading and writing of whole
// reports through the HID device layer (HidDevice.h).
#ifndef HANDSET_HIDLINK_H
#define HANDSET_HIDLINK_H

#include <cstdint>

#include "HidDevice.h"

class HidLink {
 public:
  HidLink() = default;
  ~HidLink();
  HidLink(const HidLink&) = delete;
  HidLink& operator=(const HidLink&) = delete;

  bool isOpen() const;
  // Matches of any of the productCount identifiers are counted together, in listing order;
  // with accept, only the matches it accepts (see hidOpenMatch).
  bool open(const std::uint16_t* productIds, std::uint32_t productCount, std::uint16_t vendorId,
            std::int32_t index, HidAccept accept = nullptr);
  bool write(const std::uint8_t* buffer, std::uint32_t length);
  // buffer holds paddedLength bytes, zero after length (see hidWrite).
  bool write(const std::uint8_t* buffer, std::uint32_t length, std::uint32_t paddedLength);
  // The byte count of the one report read; 0 when none came within timeoutMs, when the
  // device failed, or when the link is not open.
  std::uint32_t read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs);
  bool close();

 private:
  HidDevice device;
};

#endif
