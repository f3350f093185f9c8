// One open HID device, found as the index-th present interface with given vendor and
// product identifiers, held for overlapped reading and writing of whole reports.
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
  bool open(std::uint16_t productId, std::uint16_t vendorId, std::int32_t index);
  bool write(const std::uint8_t* buffer, std::uint32_t length);
  bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs);
  bool close();

 private:
  bool openInterface(std::uint32_t memberIndex);
  bool openDescribedInterface(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interfaceData);
  void openDevicePath(const char* devicePath);
  void releaseInterface();
  void cancelUnfinishedIo();

  HANDLE deviceHandle;
  HANDLE completionEvent;
  OVERLAPPED overlapped;
  bool opened;
};

#endif
