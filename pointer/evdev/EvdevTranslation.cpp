// One input event into the shared event model: motion per axis, the five buttons, wheel
// steps as +1 or -1. Absolute motion carries its axis's range. A button event is queued when
// it changes the button's state as last reported, so that the state read after lost input and
// the input read before it do not report one change twice.
#include "EvdevDriver.h"

namespace evdev {

namespace {

constexpr int32_t buttonReleased = 0;
constexpr int32_t buttonPressed = 1;

void queue(int32_t type, int32_t device, int32_t item, int32_t value, int32_t minval = 0, int32_t maxval = 0) {
  queueEvdevEvent(PointerEvent{type, device, item, value, minval, maxval});
}

void reportButton(EvdevSlot& slot, int32_t index, int32_t item, bool pressed) {
  if (slot.pressed[item] == pressed) return;
  slot.pressed[item] = pressed;
  queue(EventButton, index, item, pressed ? buttonPressed : buttonReleased);
}

// After lost input: the buttons whose state differs from the last reported one.
bool resynchronizeButtons(EvdevSlot& slot, int32_t index) {
  bool pressed[evdevButtonCount];
  if (!readEvdevButtons(slot, pressed)) return false;
  for (int32_t item = 0; item < evdevButtonCount; ++item) reportButton(slot, index, item, pressed[item]);
  return true;
}

}  // namespace

bool translateEvdevEvent(int32_t index, const input_event& input) {
  EvdevSlot& slot = state().devices[index];
  if (input.type == EV_SYN) {
    if (input.code == SYN_DROPPED) {
      slot.dropping = true;
    } else if (input.code == SYN_REPORT && slot.dropping) {
      slot.dropping = false;
      return resynchronizeButtons(slot, index);
    }
    return false;
  }
  if (slot.dropping) return false;
  switch (input.type) {
    case EV_REL:
      if (input.value == 0) return false;
      if (input.code == REL_X) queue(EventRelMotion, index, 0, input.value);
      if (input.code == REL_Y) queue(EventRelMotion, index, 1, input.value);
      if (input.code == REL_WHEEL) queue(EventScroll, index, 0, input.value > 0 ? 1 : -1);
      return false;
    case EV_ABS:
      if (input.code == ABS_X) queue(EventAbsMotion, index, 0, input.value, slot.minX, slot.maxX);
      if (input.code == ABS_Y) queue(EventAbsMotion, index, 1, input.value, slot.minY, slot.maxY);
      return false;
    case EV_KEY: {
      int32_t item = evdevButtonItem(slot, input.code);
      // Auto-repeat (value 2) is not a new press.
      if (item >= 0 && (input.value == buttonPressed || input.value == buttonReleased)) {
        reportButton(slot, index, item, input.value == buttonPressed);
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace evdev
