// One input event into the shared event model: motion per axis, the five buttons, wheel
// steps as +1 or -1. Absolute motion carries its axis's range.
#include "EvdevDriver.h"

namespace {

constexpr int32_t buttonReleased = 0;
constexpr int32_t buttonPressed = 1;

// The button item of a key code, or -1 for any other key.
int32_t buttonItem(uint16_t code) {
  switch (code) {
    case BTN_LEFT: return 0;
    case BTN_RIGHT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_SIDE: return 3;
    case BTN_EXTRA: return 4;
    default: return -1;
  }
}

void queue(int32_t type, int32_t device, int32_t item, int32_t value, int32_t minval = 0, int32_t maxval = 0) {
  queueEvdevEvent(PointerEvent{type, device, item, value, minval, maxval});
}

}  // namespace

void translateEvdevEvent(int32_t index, const input_event& input) {
  const EvdevSlot& slot = evdevTable[index];
  switch (input.type) {
    case EV_REL:
      if (input.value == 0) return;
      if (input.code == REL_X) queue(EventRelMotion, index, 0, input.value);
      if (input.code == REL_Y) queue(EventRelMotion, index, 1, input.value);
      if (input.code == REL_WHEEL) queue(EventScroll, index, 0, input.value > 0 ? 1 : -1);
      return;
    case EV_ABS:
      if (input.code == ABS_X) queue(EventAbsMotion, index, 0, input.value, slot.minX, slot.maxX);
      if (input.code == ABS_Y) queue(EventAbsMotion, index, 1, input.value, slot.minY, slot.maxY);
      return;
    case EV_KEY: {
      int32_t item = buttonItem(input.code);
      // Auto-repeat (value 2) is not a new press.
      if (item >= 0 && (input.value == buttonPressed || input.value == buttonReleased)) {
        queue(EventButton, index, item, input.value);
      }
      return;
    }
    default:
      return;
  }
}
