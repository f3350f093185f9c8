/*
 * Packs four simulated dots into the camera bytes of an input report. putCameraDots lets putBasic
 * or putExtended fill a local buffer large enough for either format, then copies as much as the
 * caller has room for. Neither packer masks its input, so coordinates above 1023 or sizes above 15
 * would spill into neighbouring bit fields.
 */
#include "SimCameraDots.h"

#include <algorithm>

#include "WiimoteProtocol.h"

namespace {

constexpr std::size_t basicLength = 10;
constexpr std::size_t extendedLength = 12;
constexpr std::uint16_t unseen = 0x3FF;

std::uint16_t xOf(const SimDot& dot) { return dot.visible ? dot.x : unseen; }
std::uint16_t yOf(const SimDot& dot) { return dot.visible ? dot.y : unseen; }

void putBasic(const SimDot (&dots)[simDotCount], std::uint8_t* out) {
  for (int pair = 0; pair < simDotCount / 2; ++pair) {
    const SimDot& first = dots[pair * 2];
    const SimDot& second = dots[pair * 2 + 1];
    std::uint8_t* bytes = out + pair * 5;
    bytes[0] = static_cast<std::uint8_t>(xOf(first));
    bytes[1] = static_cast<std::uint8_t>(yOf(first));
    // With the first dot at x 0x123, y 0x2FF and the second unseen, this is 0x80 | 0x10 | 0x0C |
    // 0x03 = 0x9F.
    bytes[2] = static_cast<std::uint8_t>(((yOf(first) >> 8) << 6) | ((xOf(first) >> 8) << 4) |
                                         ((yOf(second) >> 8) << 2) | (xOf(second) >> 8));
    bytes[3] = static_cast<std::uint8_t>(xOf(second));
    bytes[4] = static_cast<std::uint8_t>(yOf(second));
  }
}

void putExtended(const SimDot (&dots)[simDotCount], std::uint8_t* out) {
  for (int i = 0; i < simDotCount; ++i) {
    std::uint8_t* bytes = out + i * 3;
    if (!dots[i].visible) {
      // The size nibble goes to ones as well, so the dot's stored size does not show while it is
      // unseen.
      std::fill(bytes, bytes + 3, 0xFF);
      continue;
    }
    bytes[0] = static_cast<std::uint8_t>(dots[i].x);
    bytes[1] = static_cast<std::uint8_t>(dots[i].y);
    bytes[2] = static_cast<std::uint8_t>(((dots[i].y >> 8) << 6) | ((dots[i].x >> 8) << 4) | dots[i].size);
  }
}

}  // namespace

void putCameraDots(const SimDot (&dots)[simDotCount], std::uint8_t cameraMode, std::uint8_t* bytes,
                   std::size_t length) {
  std::uint8_t formatted[extendedLength];
  // This prefill is the whole answer for a mode neither packer handles, and fills bytes 10 and 11
  // in basic mode.
  std::fill(formatted, formatted + extendedLength, 0xFF);
  if (cameraMode == WiiCameraModeBasic) putBasic(dots, formatted);
  if (cameraMode == WiiCameraModeExtended) putExtended(dots, formatted);
  // The cut may fall inside a dot: 10 bytes of extended data hold three dots and the first byte of
  // the fourth.
  std::size_t copied = std::min(length, extendedLength);
  std::copy(formatted, formatted + copied, bytes);
  std::fill(bytes + copied, bytes + length, 0xFF);
  static_assert(basicLength <= extendedLength, "room for either format");
}
