// The button transitions of a raw mouse packet (usButtonFlags), in ascending bit order, with
// the button each names (0 left, 1 right, 2 middle, 3 and 4 the side buttons).
#ifndef POINTER_RAWINPUT_RAWMOUSEBUTTONS_H
#define POINTER_RAWINPUT_RAWMOUSEBUTTONS_H

#include <stdint.h>

#include "RawInputPlatform.h"

namespace rawinput {

struct RawButtonBit {
  USHORT flag;
  int32_t button;
  bool pressed;
};

constexpr int rawButtonBitCount = 10;
extern const RawButtonBit rawButtonBits[rawButtonBitCount];

}  // namespace rawinput

#endif
