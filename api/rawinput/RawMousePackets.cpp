#include "RawMousePackets.h"

#include "MiceRecords.h"
#include "RawMouseButtons.h"

using namespace rawinput;

namespace {

// Whole steps out of rest + delta; what is left of a step stays in rest.
int32_t wheelSteps(int32_t& rest, USHORT data) {
  rest += static_cast<int16_t>(data);
  int32_t steps = rest / wheelDelta;
  rest -= steps * wheelDelta;
  return steps;
}

}  // namespace

bool packetFromRawMouse(const RAWMOUSE& raw, int64_t timeNanos, RawMouseState& state, MousePacket& packet) {
  packet = MousePacket{};
  packet.timeNanos = timeNanos;
  bool any = false;
  if (raw.usFlags & MOUSE_MOVE_ABSOLUTE) {
    packet.absoluteX = raw.lLastX;
    packet.absoluteY = raw.lLastY;
    packet.flags |= PacketAbsoluteX | PacketAbsoluteY;
    if (raw.usFlags & MOUSE_VIRTUAL_DESKTOP) packet.flags |= PacketVirtualDesktop;
    any = true;
  } else {
    packet.dx = raw.lLastX;
    packet.dy = raw.lLastY;
    any = raw.lLastX != 0 || raw.lLastY != 0;
  }
  uint32_t held = state.held;
  for (const RawButtonBit& bit : rawButtonBits) {
    if (!(raw.usButtonFlags & bit.flag)) continue;
    uint32_t mask = 1u << bit.button;
    held = bit.pressed ? (held | mask) : (held & ~mask);
    packet.changed |= mask;
  }
  packet.buttons = state.held = held;
  if (raw.usButtonFlags & RI_MOUSE_WHEEL) packet.wheel = wheelSteps(state.wheelRest, raw.usButtonData);
  if (raw.usButtonFlags & RI_MOUSE_HWHEEL) {
    packet.horizontalWheel = wheelSteps(state.horizontalRest, raw.usButtonData);
  }
  return any || packet.changed != 0 || packet.wheel != 0 || packet.horizontalWheel != 0;
}
