#include "SimMotionPlus.h"

#include <algorithm>

namespace {

constexpr std::uint8_t initOffset = WiiLocationMotionPlusInit & 0xFF;
constexpr std::uint8_t modeOffset = WiiLocationMotionPlusMode & 0xFF;
constexpr std::uint8_t identityOffset = WiiLocationMotionPlusIdentity & 0xFF;

bool isKnownMode(std::uint8_t mode) {
  return mode == WiiMotionPlusAlone || mode == WiiMotionPlusNunchukPassThrough || mode == WiiMotionPlusClassicPassThrough;
}

}  // namespace

SimMotionPlus::SimMotionPlus() { deactivate(); }

void SimMotionPlus::deactivate() {
  registers_.fill(0);
  initialised_ = false;
  mode_ = 0;
  putIdentity();
}

// Inactive it shows 00 00 A6 20 00 05; active 00 00 A4 20, its mode, 05.
void SimMotionPlus::putIdentity() {
  std::uint8_t* identity = registers_.data() + identityOffset;
  std::copy(WiiIdentityMotionPlusInactive, WiiIdentityMotionPlusInactive + 6, identity);
  if (active()) {
    identity[2] = static_cast<std::uint8_t>(WiiLocationExtensionIdentity >> 16);
    identity[4] = mode_;
  }
}

bool SimMotionPlus::takeInactiveWrite(std::uint8_t offset) {
  if (active()) return false;
  if (offset == initOffset) initialised_ = registers_[initOffset] == WiiExtensionInitValue;
  if (offset != modeOffset || !initialised_ || !isKnownMode(registers_[modeOffset])) return false;
  mode_ = registers_[modeOffset];
  putIdentity();
  return true;
}

void SimMotionPlus::setRates(std::uint16_t yaw, std::uint16_t roll, std::uint16_t pitch) {
  rates_[0] = std::min(yaw, WiiMotionPlusRateMax);
  rates_[1] = std::min(roll, WiiMotionPlusRateMax);
  rates_[2] = std::min(pitch, WiiMotionPlusRateMax);
}

void SimMotionPlus::setSlow(bool yaw, bool roll, bool pitch) {
  slow_[0] = yaw;
  slow_[1] = roll;
  slow_[2] = pitch;
}

// Bytes 0-2: the low 8 bits of yaw, roll, pitch. Bytes 3-5: their bits 13-8 on top; below,
// yaw slow and pitch slow (byte 3), roll slow and the extension bit (byte 4), and 1, 0
// (byte 5), which marks the MotionPlus's own data among an extension's.
void SimMotionPlus::putData(std::uint8_t* bytes, bool extensionConnected) const {
  for (int axis = 0; axis < 3; ++axis) {
    bytes[axis] = static_cast<std::uint8_t>(rates_[axis]);
    bytes[axis + 3] = static_cast<std::uint8_t>((rates_[axis] >> 8) << 2);
  }
  bytes[3] = static_cast<std::uint8_t>(bytes[3] | (slow_[0] ? 0x02 : 0) | (slow_[2] ? 0x01 : 0));
  bytes[4] = static_cast<std::uint8_t>(bytes[4] | (slow_[1] ? 0x02 : 0) | (extensionConnected ? 0x01 : 0));
  bytes[5] = static_cast<std::uint8_t>(bytes[5] | 0x02);
}
