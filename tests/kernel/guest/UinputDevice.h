// An input device made with /dev/uinput: a relative mouse with five buttons and two wheels, an
// absolute pointer (a left button), a touchscreen (touch only), a touchpad (finger tool,
// touch and a left button), a touchpad that also moves relatively, a joystick, or a keyboard.
// Events go out in one frame closed by SYN_REPORT.
#ifndef TESTS_KERNEL_GUEST_UINPUTDEVICE_H
#define TESTS_KERNEL_GUEST_UINPUTDEVICE_H

#include <cstdint>
#include <string>
#include <vector>

enum class UinputKind {
  RelativeMouse,
  AbsolutePointer,
  Touchscreen,
  Touchpad,
  RelativeTouchpad,
  Joystick,
  Keyboard
};

struct InputChange {
  std::uint16_t type;
  std::uint16_t code;
  std::int32_t value;
};

class UinputDevice {
 public:
  static constexpr int absoluteMaxX = 1023;
  static constexpr int absoluteMaxY = 767;

  // phys: the physical path the kernel reports (EVIOCGPHYS), empty for none.
  UinputDevice(UinputKind kind, const std::string& name, const std::string& phys = "");
  ~UinputDevice();
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  // True once the device and its /dev/input/event node exist.
  bool ready() const { return !eventNode_.empty(); }
  // Its /dev/input/event node; empty until ready.
  const std::string& eventNode() const { return eventNode_; }
  void send(const std::vector<InputChange>& changes);
  void destroy();

 private:
  int fd_ = -1;
  std::string eventNode_;
};

#endif
