// The output reports the core sends to one remote, each at its own length with the rumble
// bit kept in byte 1 while the remote rumbles (any report without it stops the motor).
#ifndef API_REMOTES_REMOTEOUTPUT_H
#define API_REMOTES_REMOTEOUTPUT_H

#include <cstdint>

#include "HidDevice.h"

class RemoteOutput {
 public:
  explicit RemoteOutput(HidDevice& device) : device_(device) {}

  void setRumble(bool on) { rumble_ = on; }
  bool rumbling() const { return rumble_; }

  bool sendRumble();
  bool sendLeds(std::uint32_t leds);
  bool sendMode(bool continuous, std::uint8_t reportId);
  bool sendCamera(std::uint8_t reportId, bool on);
  bool sendStatusRequest();
  bool sendWrite(std::uint32_t location, const std::uint8_t* data, std::uint8_t size);
  bool sendRead(std::uint32_t location, std::uint16_t size);

 private:
  bool send(std::uint8_t* report);

  HidDevice& device_;
  bool rumble_ = false;
};

#endif
