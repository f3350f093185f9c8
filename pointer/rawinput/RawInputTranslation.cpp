// Raw mouse packets into queued events: motion, the ten button transitions, the wheel.
#include "EventRing.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"
#include "RawMouseButtons.h"

namespace rawinput {

namespace {

// A packet larger than this counts as one that could not be read.
constexpr UINT packetBound = 1024;
constexpr UINT mousePacketSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);

union PacketBuffer {
  RAWINPUT input;
  unsigned char bytes[packetBound];
};

void queue(int32_t type, int32_t device, int32_t item, int32_t value) {
  queueEvent(PointerEvent{type, device, item, value, 0, 0});
}

// The slot of the device a packet came from. A slot whose device is gone (zero handle)
// matches nothing, not even packets that carry no device.
int32_t findSlot(HANDLE device) {
  if (device == nullptr) return -1;
  for (int32_t i = 0; i < state().deviceCount; ++i) {
    if (slotHandle(state().devices[i]) == device) return i;
  }
  return -1;
}

}  // namespace

void readRawInput(HRAWINPUT input) {
  UINT size = 0;
  bound.GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER));
  if (size < mousePacketSize || size > packetBound) return;
  PacketBuffer packet;
  UINT expected = size;
  if (bound.GetRawInputData(input, RID_INPUT, packet.bytes, &size, sizeof(RAWINPUTHEADER)) !=
      expected) {
    return;
  }
  translateMouse(packet.input);
}

void translateMouse(const RAWINPUT& packet) {
  if (packet.header.dwType != RIM_TYPEMOUSE) return;
  int32_t device = findSlot(packet.header.hDevice);
  if (device < 0) return;
  const RAWMOUSE& mouse = packet.data.mouse;

  RingLock hold;
  if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
    queue(EventAbsMotion, device, 0, mouse.lLastX);
    queue(EventAbsMotion, device, 1, mouse.lLastY);
  } else {
    if (mouse.lLastX != 0) queue(EventRelMotion, device, 0, mouse.lLastX);
    if (mouse.lLastY != 0) queue(EventRelMotion, device, 1, mouse.lLastY);
  }
  // Most packets are motion alone.
  if (mouse.usButtonFlags == 0) return;
  // In ascending bit order, which is the order the events are queued in.
  for (const RawButtonBit& bit : rawButtonBits) {
    if (mouse.usButtonFlags & bit.flag) queue(EventButton, device, bit.button, bit.pressed ? 1 : 0);
  }
  if ((mouse.usButtonFlags & RI_MOUSE_WHEEL) && mouse.usButtonData != 0) {
    int16_t delta = static_cast<int16_t>(mouse.usButtonData);
    queue(EventScroll, device, 0, delta > 0 ? 1 : -1);
  }
}

}  // namespace rawinput
