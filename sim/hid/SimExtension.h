// A simulated extension controller for the remote's port: a Nunchuk, a Classic Controller
// or a Classic Controller Pro. It holds its register block (identity at FA, calibration at
// 20) and the player's inputs, and writes its six data bytes unencrypted, in the plain
// format or in the one a MotionPlus passes through.
#ifndef SIM_HID_SIMEXTENSION_H
#define SIM_HID_SIMEXTENSION_H

#include <array>
#include <cstdint>

#include "WiimoteProtocol.h"

enum class SimExtensionKind { Nunchuk, Classic, ClassicPro };

class SimExtension {
 public:
  static constexpr std::size_t registerBlockSize = 0x100;
  static constexpr std::size_t dataSize = 6;

  SimExtension();

  // Becomes a fresh controller of that kind: its identity and calibration, its inputs kept.
  void becomeKind(SimExtensionKind kind);
  SimExtensionKind kind() const { return kind_; }
  bool isNunchuk() const { return kind_ == SimExtensionKind::Nunchuk; }
  std::uint8_t* registers() { return registers_.data(); }

  // Nunchuk: stick 0..255 (128 centred), acceleration 10 bits an axis, WiiNunchukButton.
  void setNunchukStick(std::uint8_t x, std::uint8_t y);
  void setNunchukAccel(std::uint16_t x, std::uint16_t y, std::uint16_t z);
  void setNunchukButtons(std::uint8_t pressed);
  // Classic: left stick 6 bits (32 centred), right stick 5 bits (16 centred), triggers 5
  // bits (0 released), WiiClassicButton.
  void setClassicSticks(std::uint8_t leftX, std::uint8_t leftY, std::uint8_t rightX, std::uint8_t rightY);
  void setClassicTriggers(std::uint8_t left, std::uint8_t right);
  void setClassicButtons(std::uint16_t pressed);

  // The six data bytes; passedThrough: in the format a MotionPlus interleaves, which gives
  // up the lowest bits to its own flags.
  void putData(std::uint8_t* bytes, bool passedThrough) const;

 private:
  void putNunchuk(std::uint8_t* bytes, bool passedThrough) const;
  void putClassic(std::uint8_t* bytes, bool passedThrough) const;
  void writeCalibration();

  SimExtensionKind kind_ = SimExtensionKind::Nunchuk;
  std::array<std::uint8_t, registerBlockSize> registers_;
  std::uint8_t nunchukStick_[2] = {0x80, 0x80};
  std::uint16_t nunchukAccel_[3] = {0x200, 0x200, 0x200};
  std::uint8_t nunchukButtons_ = 0;
  std::uint8_t leftStick_[2] = {32, 32};
  std::uint8_t rightStick_[2] = {16, 16};
  std::uint8_t triggers_[2] = {0, 0};
  std::uint16_t classicButtons_ = 0;
};

#endif
