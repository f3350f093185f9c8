// The infrared camera's four dots as its data bytes: the format follows the camera mode the
// host programmed, whatever report carries them, cut to the report's room for them.
#ifndef SIM_HID_SIMCAMERADOTS_H
#define SIM_HID_SIMCAMERADOTS_H

#include <cstddef>
#include <cstdint>

constexpr int simDotCount = 4;

struct SimDot {
  std::uint16_t x, y;  // 0..1023, 0..1023 (767 the lowest row the camera sees)
  std::uint8_t size;   // 0..15
  bool visible;
};

// Basic mode: two 5-byte pairs (X1, Y1 low bits, then Y1 X1 Y2 X2 high bits, X2, Y2 low).
// Extended: 3 bytes a dot (X, Y low bits, then Y and X high bits and the size). An unseen
// dot reads all ones; a mode without a modelled format (full) reads FF throughout.
void putCameraDots(const SimDot (&dots)[simDotCount], std::uint8_t cameraMode, std::uint8_t* bytes,
                   std::size_t length);

#endif
