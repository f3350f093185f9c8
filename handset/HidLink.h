// One open HID device, found as the index-th present interface with the given vendor
// identifier and one of the given product identifiers, held for overlapped reading and
// writing of whole reports.
#ifndef HANDSET_HIDLINK_H
#define HANDSET_HIDLINK_H

#include <cstdint>

#include "HidPlatform.h"

class HidLink {
 public:
  HidLink();
  ~HidLink();
  HidLink(const HidLink&) = delete;
  HidLink& operator=(const HidLink&) = delete;

  bool isOpen() const;
  // Matches of any of the productCount identifiers are counted together, in listing order.
  bool open(const std::uint16_t* productIds, std::uint32_t productCount, std::uint16_t vendorId,
            std::int32_t index);
  bool open(std::uint16_t productId, std::uint16_t vendorId, std::int32_t index);
  bool write(const std::uint8_t* buffer, std::uint32_t length);
  bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs);
  bool close();

 private:
  // What probing one listed interface gave: the end of the search, an interface that
  // could not be described (passed over), or one whose path was opened.
  enum Probe { ProbeListEnd, ProbeUndescribed, ProbeOpened };

  Probe openInterface(std::uint32_t memberIndex);
  Probe openDescribedInterface(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interfaceData);
  void openDevicePath(const char* devicePath);
  bool heldDeviceMatches(const std::uint16_t* productIds, std::uint32_t productCount, std::uint16_t vendorId);
  void releaseInterface();
  bool finishTransfer(bool completedAtOnce, std::uint32_t timeoutMs);
  bool awaitInFlight(std::uint32_t timeoutMs);
  void cancelInFlight();

  HANDLE deviceHandle;
  HANDLE completionEvent;
  OVERLAPPED overlapped;
  bool opened;
};

#endif
