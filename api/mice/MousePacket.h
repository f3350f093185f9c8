// One packet of a mouse as the records carry it, whatever system it came from.
#ifndef API_MICE_MOUSEPACKET_H
#define API_MICE_MOUSEPACKET_H

#include <stdint.h>

struct MousePacket {
  int64_t timeNanos;
  int32_t dx, dy;
  int32_t wheel, horizontalWheel;  // steps (detents), signed
  uint32_t buttons;                // held after the packet
  uint32_t changed;
  uint32_t flags;                  // PacketFlag
  int32_t absoluteX, absoluteY;
};

// What tells one mouse from another: the system's bus, vendor, product and version numbers.
struct MouseIdentity {
  int32_t bus, vendor, product, version;
};

#endif
