// Raw mouse packets (RAWMOUSE) into whole packets: both axes, the five buttons held and
// changed, both wheels in steps, absolute positions with the area they span.
#ifndef API_RAWINPUT_RAWMOUSEPACKETS_H
#define API_RAWINPUT_RAWMOUSEPACKETS_H

#include "MousePacket.h"
#include "RawInputPlatform.h"

// A wheel step: Windows gives wheel motion in units of 120 a detent; finer wheels send less.
constexpr int32_t wheelDelta = 120;

// What a mouse's packets carry from one to the next.
struct RawMouseState {
  uint32_t held;          // the buttons held after the last packet
  int32_t wheelRest;      // wheel motion short of a whole step, kept for the next packet
  int32_t horizontalRest;
};

// The packet for raw; false when it carries nothing (no motion, button or whole wheel step).
// Absolute positions are in the 0-65535 range of the area (the primary monitor, or the whole
// virtual desktop with PacketVirtualDesktop).
bool packetFromRawMouse(const RAWMOUSE& raw, int64_t timeNanos, RawMouseState& state, MousePacket& packet);

#endif
