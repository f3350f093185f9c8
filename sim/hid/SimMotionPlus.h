// A simulated MotionPlus: its register block, its activation (0x55 to its F0, then a mode
// to FE) and its data, three 14-bit angular rates with a slow flag each, in the six bytes
// it puts where an extension's data goes.
#ifndef SIM_HID_SIMMOTIONPLUS_H
#define SIM_HID_SIMMOTIONPLUS_H

#include <array>
#include <cstdint>

#include "WiimoteProtocol.h"

class SimMotionPlus {
 public:
  static constexpr std::size_t registerBlockSize = 0x100;

  SimMotionPlus();

  std::uint8_t* registers() { return registers_.data(); }
  bool active() const { return mode_ != 0; }
  std::uint8_t mode() const { return mode_; }  // 0 while not active
  bool passesThrough() const {
    return mode_ == WiiMotionPlusNunchukPassThrough || mode_ == WiiMotionPlusClassicPassThrough;
  }

  // A write into its block, inactive, at offset within it, already stored: true when it
  // activated it (a known mode written to FE after 0x55 to F0).
  bool takeInactiveWrite(std::uint8_t offset);
  // Back to its inactive block, as at power-up.
  void deactivate();

  // yaw, roll, pitch 0..0x3FFF (8192 at rest); slow: the slow (fine) range of each.
  void setRates(std::uint16_t yaw, std::uint16_t roll, std::uint16_t pitch);
  void setSlow(bool yaw, bool roll, bool pitch);

  // Its six data bytes; extensionConnected: something is plugged into its own port.
  void putData(std::uint8_t* bytes, bool extensionConnected) const;

 private:
  void putIdentity();

  std::array<std::uint8_t, registerBlockSize> registers_;
  bool initialised_ = false;
  std::uint8_t mode_ = 0;
  std::uint16_t rates_[3] = {WiiMotionPlusRateAtRest, WiiMotionPlusRateAtRest, WiiMotionPlusRateAtRest};
  bool slow_[3] = {true, true, true};
};

#endif
