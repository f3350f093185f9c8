// Whole packets from evdev frames. Relative motion and wheel steps add up within a frame;
// a button change counts when it differs from the state last reported, so that the state read
// back after lost input and the input read before it never report one change twice.
#include "MicePackets.h"

#include "MiceRecords.h"

using namespace evdev;

namespace {

void startFrame(FrameAssembly& frame, const EvdevSlot& slot) {
  bool lost = frame.lostInput;
  frame = FrameAssembly{};
  frame.lostInput = lost;
  frame.packet.buttons = heldButtons(slot);
}

void setButton(EvdevSlot& slot, FrameAssembly& frame, int32_t item, bool pressed) {
  if (slot.pressed[item] == pressed) return;
  slot.pressed[item] = pressed;
  frame.packet.changed |= 1u << item;
  frame.packet.buttons = heldButtons(slot);
  frame.any = true;
}

void gatherRelative(FrameAssembly& frame, const input_event& input) {
  MousePacket& packet = frame.packet;
  switch (input.code) {
    case REL_X: packet.dx += input.value; break;
    case REL_Y: packet.dy += input.value; break;
    case REL_WHEEL: packet.wheel += input.value; break;
    case REL_HWHEEL: packet.horizontalWheel += input.value; break;
    default: return;  // the high-resolution wheels repeat the steps above
  }
  frame.any = frame.any || input.value != 0;
}

void gatherAbsolute(FrameAssembly& frame, const input_event& input) {
  MousePacket& packet = frame.packet;
  if (input.code == ABS_X) {
    packet.absoluteX = input.value;
    packet.flags |= PacketAbsoluteX;
  } else if (input.code == ABS_Y) {
    packet.absoluteY = input.value;
    packet.flags |= PacketAbsoluteY;
  } else {
    return;
  }
  frame.any = true;
}

// Hands the frame out and starts the next one.
FrameStep complete(EvdevSlot& slot, FrameAssembly& frame, int64_t timeNanos, MousePacket& packet) {
  packet = frame.packet;
  packet.timeNanos = timeNanos;
  if (frame.lostInput) packet.flags |= PacketAfterLoss;
  frame.lostInput = false;
  startFrame(frame, slot);
  return FrameStep::Complete;
}

}  // namespace

uint32_t heldButtons(const EvdevSlot& slot) {
  uint32_t held = 0;
  for (int32_t item = 0; item < evdevButtonCount; ++item) {
    if (slot.pressed[item]) held |= 1u << item;
  }
  return held;
}

int64_t inputTimeNanos(const input_event& input) {
  return static_cast<int64_t>(input.input_event_sec) * 1000000000 + static_cast<int64_t>(input.input_event_usec) * 1000;
}

FrameStep gatherInput(EvdevSlot& slot, FrameAssembly& frame, const input_event& input, MousePacket& packet) {
  if (input.type == EV_SYN) {
    if (input.code == SYN_DROPPED) {
      // The frame in progress is incomplete; what follows up to the next SYN_REPORT is too.
      slot.dropping = true;
      frame.lostInput = true;
      startFrame(frame, slot);
      return FrameStep::Gathering;
    }
    if (input.code != SYN_REPORT) return FrameStep::Gathering;
    if (slot.dropping) {
      slot.dropping = false;
      return FrameStep::Resync;
    }
    return frame.any ? complete(slot, frame, inputTimeNanos(input), packet) : FrameStep::Gathering;
  }
  if (slot.dropping) return FrameStep::Gathering;
  if (!frame.any && frame.packet.buttons != heldButtons(slot)) startFrame(frame, slot);
  switch (input.type) {
    case EV_REL:
      gatherRelative(frame, input);
      break;
    case EV_ABS:
      gatherAbsolute(frame, input);
      break;
    case EV_KEY: {
      int32_t item = evdevButtonItem(slot, input.code);
      // Auto-repeat (value 2) is not a new press.
      if (item >= 0 && (input.value == 0 || input.value == 1)) setButton(slot, frame, item, input.value == 1);
      break;
    }
    default:
      break;
  }
  return FrameStep::Gathering;
}

bool resynced(EvdevSlot& slot, FrameAssembly& frame, const bool (&pressed)[evdevButtonCount], int64_t timeNanos,
              MousePacket& packet) {
  startFrame(frame, slot);
  for (int32_t item = 0; item < evdevButtonCount; ++item) setButton(slot, frame, item, pressed[item]);
  if (!frame.any) return false;
  complete(slot, frame, timeNanos, packet);
  return true;
}
