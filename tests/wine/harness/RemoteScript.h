// What the virtual Wii Remote of the end-to-end test holds and streams, shared by the
// program that makes it (inside the virtual machine) and the harness that drives the real
// DLL against it under Wine.
#ifndef TESTS_WINE_HARNESS_REMOTESCRIPT_H
#define TESTS_WINE_HARNESS_REMOTESCRIPT_H

#include <cstdint>

namespace remoteScript {

// Accelerometer calibration: the readings at 0 g and at +1 g on each axis.
constexpr std::uint8_t zeroG[3] = {0x80, 0x7E, 0x82};
constexpr std::uint8_t oneG[3] = {0x9A, 0x98, 0x9C};
// The streamed readings: +1 g on X, -1 g on Y, 0 g on Z.
constexpr std::uint8_t accel[3] = {0x9A, 0x64, 0x82};
constexpr float accelG[3] = {1.0f, -1.0f, 0.0f};

// A, Two and Home, as the two button bytes of a report (byte 1 high, byte 2 low).
constexpr std::uint16_t buttonBits = 0x0008 | 0x0001 | 0x0080;
// The same in the order of the harness's button getters: a, b, up, down, left, right, one,
// two, minus, plus, home.
constexpr bool pressed[11] = {true, false, false, false, false, false, false, true, false, false, true};

struct Dot {
  std::uint16_t x, y;
  std::uint8_t size;
};
constexpr Dot dots[2] = {{512, 384, 3}, {100, 700, 9}};

// The lines the harness writes to ask the program for a check or an action; the program
// answers each with "yes" or "no".
constexpr const char* askPrefix = "ask: ";

}  // namespace remoteScript

#endif
