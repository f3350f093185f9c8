#include "UinputDevice.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int nodeWaitSteps = 500;  // of 10 ms

// The event node of the input device sysName (inputN), once it exists.
std::string eventNodeOf(const std::string& sysName) {
  for (int step = 0; step < nodeWaitSteps; ++step) {
    std::string directory = "/sys/class/input/" + sysName;
    if (DIR* listing = opendir(directory.c_str())) {
      std::string node;
      while (const dirent* entry = readdir(listing)) {
        if (std::strncmp(entry->d_name, "event", 5) == 0) node = std::string("/dev/input/") + entry->d_name;
      }
      closedir(listing);
      if (!node.empty() && access(node.c_str(), R_OK) == 0) return node;
    }
    usleep(10000);
  }
  return "";
}

void setUpAxis(int fd, std::uint16_t code, int maximum) {
  uinput_abs_setup axis;
  std::memset(&axis, 0, sizeof(axis));
  axis.code = code;
  axis.absinfo.minimum = 0;
  axis.absinfo.maximum = maximum;
  ioctl(fd, UI_ABS_SETUP, &axis);
}

void setUpAbsoluteAxes(int fd) {
  ioctl(fd, UI_SET_EVBIT, EV_ABS);
  ioctl(fd, UI_SET_ABSBIT, ABS_X);
  ioctl(fd, UI_SET_ABSBIT, ABS_Y);
  setUpAxis(fd, ABS_X, UinputDevice::absoluteMaxX);
  setUpAxis(fd, ABS_Y, UinputDevice::absoluteMaxY);
}

}  // namespace

UinputDevice::UinputDevice(UinputKind kind, const std::string& name, const std::string& phys) {
  fd_ = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return;
  ioctl(fd_, UI_SET_EVBIT, EV_KEY);
  switch (kind) {
    case UinputKind::RelativeMouse:
      ioctl(fd_, UI_SET_EVBIT, EV_REL);
      for (int code : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL}) ioctl(fd_, UI_SET_RELBIT, code);
      for (int code : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA}) ioctl(fd_, UI_SET_KEYBIT, code);
      break;
    case UinputKind::AbsolutePointer:
      setUpAbsoluteAxes(fd_);
      ioctl(fd_, UI_SET_KEYBIT, BTN_LEFT);
      break;
    case UinputKind::Touchscreen:
      setUpAbsoluteAxes(fd_);
      ioctl(fd_, UI_SET_KEYBIT, BTN_TOUCH);
      ioctl(fd_, UI_SET_PROPBIT, INPUT_PROP_DIRECT);
      break;
    case UinputKind::Touchpad:
      setUpAbsoluteAxes(fd_);
      for (int code : {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER}) ioctl(fd_, UI_SET_KEYBIT, code);
      ioctl(fd_, UI_SET_PROPBIT, INPUT_PROP_POINTER);
      break;
    case UinputKind::RelativeTouchpad:
      setUpAbsoluteAxes(fd_);
      ioctl(fd_, UI_SET_EVBIT, EV_REL);
      for (int code : {REL_X, REL_Y}) ioctl(fd_, UI_SET_RELBIT, code);
      for (int code : {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER}) ioctl(fd_, UI_SET_KEYBIT, code);
      break;
    case UinputKind::Joystick:
      setUpAbsoluteAxes(fd_);
      for (int code : {BTN_TRIGGER, BTN_THUMB}) ioctl(fd_, UI_SET_KEYBIT, code);
      break;
    case UinputKind::Keyboard:
      for (int code : {KEY_A, KEY_B, KEY_ENTER}) ioctl(fd_, UI_SET_KEYBIT, code);
      break;
  }
  uinput_setup setup;
  std::memset(&setup, 0, sizeof(setup));
  setup.id.bustype = BUS_VIRTUAL;
  setup.id.vendor = 0x1234;
  setup.id.product = 0x5678;
  std::strncpy(setup.name, name.c_str(), sizeof(setup.name) - 1);
  if (!phys.empty()) ioctl(fd_, UI_SET_PHYS, phys.c_str());
  char sysName[64] = {};
  if (ioctl(fd_, UI_DEV_SETUP, &setup) != 0 || ioctl(fd_, UI_DEV_CREATE) != 0 ||
      ioctl(fd_, UI_GET_SYSNAME(sizeof(sysName)), sysName) < 0) {
    return;
  }
  eventNode_ = eventNodeOf(sysName);
}

UinputDevice::~UinputDevice() { destroy(); }

void UinputDevice::send(const std::vector<InputChange>& changes) {
  std::vector<input_event> frame;
  for (const InputChange& change : changes) {
    input_event event;
    std::memset(&event, 0, sizeof(event));
    event.type = change.type;
    event.code = change.code;
    event.value = change.value;
    frame.push_back(event);
  }
  input_event sync;
  std::memset(&sync, 0, sizeof(sync));
  sync.type = EV_SYN;
  sync.code = SYN_REPORT;
  frame.push_back(sync);
  ssize_t ignored = ::write(fd_, frame.data(), frame.size() * sizeof(input_event));
  (void)ignored;
}

void UinputDevice::destroy() {
  if (fd_ < 0) return;
  ioctl(fd_, UI_DEV_DESTROY);
  ::close(fd_);
  fd_ = -1;
  eventNode_.clear();
}
