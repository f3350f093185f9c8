#include "HidLink.h"

HidLink::~HidLink() {
  if (hidIsOpen(device)) close();
}

bool HidLink::isOpen() const { return hidIsOpen(device); }

// An open link is closed first; when that fails, no search is made.
bool HidLink::open(const std::uint16_t* productIds, std::uint32_t productCount, std::uint16_t vendorId,
                   std::int32_t index, HidAccept accept) {
  if (hidIsOpen(device) && !close()) return false;
  return hidOpenMatch(device, HidMatch{vendorId, productIds, productCount}, index, accept);
}

bool HidLink::write(const std::uint8_t* buffer, std::uint32_t length) { return write(buffer, length, length); }

bool HidLink::write(const std::uint8_t* buffer, std::uint32_t length, std::uint32_t paddedLength) {
  return hidWrite(device, buffer, length, paddedLength);
}

std::uint32_t HidLink::read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs) {
  std::int32_t got = hidRead(device, buffer, length, timeoutMs);
  return got > 0 ? static_cast<std::uint32_t>(got) : 0;
}

bool HidLink::close() { return hidClose(device); }
