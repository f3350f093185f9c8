#include "SimExtension.h"

#include <algorithm>

namespace {

constexpr std::uint8_t identityOffset = 0xFA;
constexpr std::uint8_t calibrationOffset = 0x20;
constexpr std::size_t calibrationSize = 16;
constexpr std::uint8_t checksumMagic = 0x55;

const std::uint8_t* identityOf(SimExtensionKind kind) {
  switch (kind) {
    case SimExtensionKind::Classic: return WiiIdentityClassic;
    case SimExtensionKind::ClassicPro: return WiiIdentityClassicPro;
    case SimExtensionKind::Nunchuk: break;
  }
  return WiiIdentityNunchuk;
}

// A Nunchuk's factory block: accelerometer zero and 1 g (high 8 bits, then the low bits),
// then the stick's maximum, minimum and centre for X and Y.
constexpr std::uint8_t nunchukCalibration[calibrationSize - 2] = {0x80, 0x80, 0x80, 0x00, 0xB4, 0xB4, 0xB4,
                                                                  0x00, 0xE0, 0x20, 0x80, 0xE0, 0x20, 0x80};
// A Classic Controller's: maximum, minimum and centre of each stick axis (left X, left Y,
// right X, right Y, at 8 bits), then the triggers' rest values.
constexpr std::uint8_t classicCalibration[calibrationSize - 2] = {0xFC, 0x04, 0x80, 0xFC, 0x04, 0x80, 0xF8,
                                                                  0x08, 0x80, 0xF8, 0x08, 0x80, 0x00, 0x00};

// The block's last two bytes: the sum of the others plus 0x55, then that plus 0x55.
void putChecksum(std::uint8_t* block) {
  std::uint8_t sum = checksumMagic;
  for (std::size_t i = 0; i < calibrationSize - 2; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
  block[calibrationSize - 2] = sum;
  block[calibrationSize - 1] = static_cast<std::uint8_t>(sum + checksumMagic);
}

std::uint8_t releasedBit(bool pressed, std::uint8_t bit) { return pressed ? 0 : bit; }

}  // namespace

SimExtension::SimExtension() { becomeKind(SimExtensionKind::Nunchuk); }

void SimExtension::becomeKind(SimExtensionKind kind) {
  kind_ = kind;
  registers_.fill(0);
  const std::uint8_t* identity = identityOf(kind);
  std::copy(identity, identity + 6, registers_.begin() + identityOffset);
  writeCalibration();
}

void SimExtension::writeCalibration() {
  std::uint8_t* block = registers_.data() + calibrationOffset;
  const std::uint8_t* values = isNunchuk() ? nunchukCalibration : classicCalibration;
  std::copy(values, values + calibrationSize - 2, block);
  putChecksum(block);
}

void SimExtension::setNunchukStick(std::uint8_t x, std::uint8_t y) {
  nunchukStick_[0] = x;
  nunchukStick_[1] = y;
}

void SimExtension::setNunchukAccel(std::uint16_t x, std::uint16_t y, std::uint16_t z) {
  nunchukAccel_[0] = static_cast<std::uint16_t>(x & 0x3FF);
  nunchukAccel_[1] = static_cast<std::uint16_t>(y & 0x3FF);
  nunchukAccel_[2] = static_cast<std::uint16_t>(z & 0x3FF);
}

void SimExtension::setNunchukButtons(std::uint8_t pressed) {
  nunchukButtons_ = static_cast<std::uint8_t>(pressed & (WiiNunchukC | WiiNunchukZ));
}

void SimExtension::setClassicSticks(std::uint8_t leftX, std::uint8_t leftY, std::uint8_t rightX, std::uint8_t rightY) {
  leftStick_[0] = static_cast<std::uint8_t>(leftX & 0x3F);
  leftStick_[1] = static_cast<std::uint8_t>(leftY & 0x3F);
  rightStick_[0] = static_cast<std::uint8_t>(rightX & 0x1F);
  rightStick_[1] = static_cast<std::uint8_t>(rightY & 0x1F);
}

void SimExtension::setClassicTriggers(std::uint8_t left, std::uint8_t right) {
  triggers_[0] = static_cast<std::uint8_t>(left & 0x1F);
  triggers_[1] = static_cast<std::uint8_t>(right & 0x1F);
}

void SimExtension::setClassicButtons(std::uint16_t pressed) {
  classicButtons_ = static_cast<std::uint16_t>(pressed & WiiClassicButtonsAll);
}

void SimExtension::putData(std::uint8_t* bytes, bool passedThrough) const {
  if (isNunchuk()) {
    putNunchuk(bytes, passedThrough);
  } else {
    putClassic(bytes, passedThrough);
  }
}

// Plain: stick X, Y; acceleration bits 9-2 of X, Y, Z; byte 5 holds bits 1-0 of Z, Y, X
// (from the top) and C, Z released. Passed through, Z keeps bits 9-3 in byte 4 beside the
// MotionPlus's extension bit, and byte 5 holds Z bits 2-1, Y bit 1, X bit 1, C, Z, 0, 0.
void SimExtension::putNunchuk(std::uint8_t* bytes, bool passedThrough) const {
  const std::uint16_t x = nunchukAccel_[0], y = nunchukAccel_[1], z = nunchukAccel_[2];
  bool c = (nunchukButtons_ & WiiNunchukC) != 0;
  bool zButton = (nunchukButtons_ & WiiNunchukZ) != 0;
  bytes[0] = nunchukStick_[0];
  bytes[1] = nunchukStick_[1];
  bytes[2] = static_cast<std::uint8_t>(x >> 2);
  bytes[3] = static_cast<std::uint8_t>(y >> 2);
  if (passedThrough) {
    bytes[4] = static_cast<std::uint8_t>(((z >> 3) << 1) | 0x01);
    bytes[5] = static_cast<std::uint8_t>((((z >> 1) & 0x03) << 6) | (((y >> 1) & 0x01) << 5) |
                                         (((x >> 1) & 0x01) << 4) | releasedBit(c, 0x08) | releasedBit(zButton, 0x04));
  } else {
    bytes[4] = static_cast<std::uint8_t>(z >> 2);
    bytes[5] = static_cast<std::uint8_t>(((z & 0x03) << 6) | ((y & 0x03) << 4) | ((x & 0x03) << 2) |
                                         releasedBit(c, 0x02) | releasedBit(zButton, 0x01));
  }
}

// Left stick 6 bits in bytes 0 and 1; right X's bits 4-3, 2-1 and 0 on top of bytes 0, 1, 2;
// right Y in byte 2; the left trigger's bits 4-3 in byte 2 and 2-0 atop byte 3, the right
// trigger below them; then the buttons, active-low. Passed through, the left stick loses its
// lowest bit to Up and Left, and byte 4 bit 0 and byte 5 bits 1-0 go to the MotionPlus.
void SimExtension::putClassic(std::uint8_t* bytes, bool passedThrough) const {
  const std::uint8_t lx = leftStick_[0], ly = leftStick_[1], rx = rightStick_[0], ry = rightStick_[1];
  const std::uint8_t lt = triggers_[0], rt = triggers_[1];
  const std::uint16_t released = static_cast<std::uint16_t>(~classicButtons_);
  bytes[0] = static_cast<std::uint8_t>(((rx >> 3) << 6) | lx);
  bytes[1] = static_cast<std::uint8_t>((((rx >> 1) & 0x03) << 6) | ly);
  bytes[2] = static_cast<std::uint8_t>(((rx & 0x01) << 7) | (((lt >> 3) & 0x03) << 5) | ry);
  bytes[3] = static_cast<std::uint8_t>(((lt & 0x07) << 5) | rt);
  bytes[4] = static_cast<std::uint8_t>(released >> 8);
  bytes[5] = static_cast<std::uint8_t>(released);
  if (passedThrough) {
    bytes[0] = static_cast<std::uint8_t>((bytes[0] & 0xFE) | (released & WiiClassicUp ? 0x01 : 0));
    bytes[1] = static_cast<std::uint8_t>((bytes[1] & 0xFE) | (released & WiiClassicLeft ? 0x01 : 0));
    bytes[4] = static_cast<std::uint8_t>(bytes[4] | 0x01);
    bytes[5] = static_cast<std::uint8_t>(bytes[5] & 0xFC);
  }
}
