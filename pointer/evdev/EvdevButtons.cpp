// The five buttons of an event device: their key codes, and their state read from the device.
#include "EvdevBits.h"
#include "EvdevControl.h"
#include "EvdevDriver.h"

namespace evdev {

namespace {

constexpr uint16_t buttonCodes[evdevButtonCount] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA};

uint16_t buttonCode(const EvdevSlot& slot, int32_t item) {
  return item == 0 && slot.touchIsLeft ? BTN_TOUCH : buttonCodes[item];
}

}  // namespace

int32_t evdevButtonItem(const EvdevSlot& slot, uint16_t code) {
  for (int32_t item = 0; item < evdevButtonCount; ++item) {
    if (buttonCode(slot, item) == code) return item;
  }
  return -1;
}

bool readEvdevButtons(const EvdevSlot& slot, bool (&pressed)[evdevButtonCount]) {
  unsigned long keys[longsFor(KEY_CNT)] = {};
  if (evdevControl(slot.fd, EVIOCGKEY(sizeof(keys)), keys) < 0) return false;
  for (int32_t item = 0; item < evdevButtonCount; ++item) {
    uint16_t code = buttonCode(slot, item);
    pressed[item] = hasBit(keys, code);
  }
  return true;
}

}  // namespace evdev
