// The remote's own bytes: buttons, acceleration and the camera's dots.
#include <cmath>

#include "RemoteDecode.h"
#include "WiimoteProtocol.h"

namespace {

constexpr std::uint32_t coreButtonMask = WiiButtonLeft | WiiButtonRight | WiiButtonDown | WiiButtonUp | WiiButtonPlus |
                                         WiiButtonTwo | WiiButtonOne | WiiButtonB | WiiButtonA | WiiButtonMinus |
                                         WiiButtonHome;
constexpr std::uint16_t unseenCoordinate = 1023;

float calibrated(std::uint16_t raw, std::uint16_t zero, std::uint16_t oneG) {
  if (oneG == zero) return NAN;
  return static_cast<float>((static_cast<double>(raw) - zero) / (static_cast<double>(oneG) - zero));
}

void putDot(RemoteDotRecord& dot, std::uint16_t x, std::uint16_t y, std::int32_t size, bool seen) {
  dot.x = seen ? static_cast<float>(x) : NAN;
  dot.y = seen ? static_cast<float>(y) : NAN;
  dot.size = size;
}

}  // namespace

std::uint32_t decodeCoreButtons(const std::uint8_t* buttons) {
  return ((static_cast<std::uint32_t>(buttons[0]) << 8) | buttons[1]) & coreButtonMask;
}

// Bits 6-5 of byte 1 are X's low bits, bits 5 and 6 of byte 2 bit 1 of Y and of Z.
void decodeAcceleration(const std::uint8_t* b, const AxisCalibration& calibration, float (&g)[3]) {
  std::uint16_t raw[3] = {static_cast<std::uint16_t>((b[2] << 2) | ((b[0] >> 5) & 0x03)),
                          static_cast<std::uint16_t>((b[3] << 2) | ((b[1] >> 4) & 0x02)),
                          static_cast<std::uint16_t>((b[4] << 2) | ((b[1] >> 5) & 0x02))};
  for (int axis = 0; axis < 3; ++axis) g[axis] = calibrated(raw[axis], calibration.zero[axis], calibration.oneG[axis]);
}

void decodeExtendedDots(const std::uint8_t* bytes, RemoteDotRecord (&dots)[4]) {
  for (int i = 0; i < 4; ++i) {
    WiiExtendedDot dot = wiiExtendedDot(bytes + 3 * i);
    putDot(dots[i], dot.x, dot.y, dot.found ? dot.size : 15, dot.found);
  }
}

// Two dots in five bytes: X1 low, Y1 low, then Y1 high (7-6), X1 high (5-4), Y2 high (3-2),
// X2 high (1-0), then X2 low, Y2 low. An unseen dot reads 1023 both ways.
void decodeBasicDots(const std::uint8_t* bytes, RemoteDotRecord (&dots)[4]) {
  for (int pair = 0; pair < 2; ++pair) {
    const std::uint8_t* b = bytes + 5 * pair;
    std::uint16_t x1 = static_cast<std::uint16_t>(b[0] | ((b[2] & 0x30) << 4));
    std::uint16_t y1 = static_cast<std::uint16_t>(b[1] | ((b[2] & 0xC0) << 2));
    std::uint16_t x2 = static_cast<std::uint16_t>(b[3] | ((b[2] & 0x03) << 8));
    std::uint16_t y2 = static_cast<std::uint16_t>(b[4] | ((b[2] & 0x0C) << 6));
    putDot(dots[2 * pair], x1, y1, -1, !(x1 == unseenCoordinate && y1 == unseenCoordinate));
    putDot(dots[2 * pair + 1], x2, y2, -1, !(x2 == unseenCoordinate && y2 == unseenCoordinate));
  }
}

// Zero X Y Z, their low bits (X 5-4, Y 3-2, Z 1-0), one g X Y Z, their low bits.
bool parseAccelCalibration(const std::uint8_t* bytes, AxisCalibration& calibration) {
  AxisCalibration read;
  for (int axis = 0; axis < 3; ++axis) {
    int shift = 4 - 2 * axis;
    read.zero[axis] = static_cast<std::uint16_t>((bytes[axis] << 2) | ((bytes[3] >> shift) & 0x03));
    read.oneG[axis] = static_cast<std::uint16_t>((bytes[4 + axis] << 2) | ((bytes[7] >> shift) & 0x03));
    if (read.oneG[axis] == read.zero[axis]) return false;
  }
  calibration = read;
  return true;
}
