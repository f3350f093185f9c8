// The bit sets the evdev ioctls fill: arrays of unsigned long, bit n in word n / bits-per-word.
#ifndef POINTER_EVDEV_EVDEVBITS_H
#define POINTER_EVDEV_EVDEVBITS_H

#include <cstddef>

constexpr std::size_t longBits = 8 * sizeof(unsigned long);
constexpr std::size_t longsFor(std::size_t bits) { return (bits + longBits - 1) / longBits; }

template <std::size_t n>
bool hasBit(const unsigned long (&bits)[n], unsigned bit) {
  return bit / longBits < n && (bits[bit / longBits] >> (bit % longBits)) & 1UL;
}

#endif
