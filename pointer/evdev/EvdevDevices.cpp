// Listing the event devices that are mice or absolute pointers, in the numeric order of
// their nodes, each named from EVIOCGNAME.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "EvdevBits.h"
#include "EvdevDriver.h"

namespace {

constexpr char inputDirectory[] = "/dev/input";
constexpr char eventPrefix[] = "event";
constexpr int maxListed = 256;
constexpr int maxNumber = 1 << 20;

int eventNumber(const char* name) {
  std::size_t prefixLength = sizeof(eventPrefix) - 1;
  if (std::strncmp(name, eventPrefix, prefixLength) != 0 || name[prefixLength] == '\0') return -1;
  int number = 0;
  for (const char* digit = name + prefixLength; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number >= maxNumber) return -1;
    number = number * 10 + (*digit - '0');
  }
  return number;
}

// The event device numbers present, ascending; the lowest kept when there are more.
int listEventNumbers(int (&numbers)[maxListed]) {
  DIR* listing = opendir(inputDirectory);
  if (listing == nullptr) return 0;
  int count = 0;
  while (const dirent* entry = readdir(listing)) {
    int number = eventNumber(entry->d_name);
    if (number < 0) continue;
    int at = count;
    while (at > 0 && numbers[at - 1] > number) --at;
    if (at >= maxListed) continue;
    int last = count < maxListed ? count : maxListed - 1;
    for (int i = last; i > at; --i) numbers[i] = numbers[i - 1];
    numbers[at] = number;
    if (count < maxListed) ++count;
  }
  closedir(listing);
  return count;
}

// What an open device is: a mouse (relative X and Y with a left button), an absolute pointer
// (absolute X and Y with a left button or touch), or neither. A touchpad (a finger tool)
// reports absolute finger positions, which are not a pointer's: it is left out unless it also
// reports relative motion.
enum class DeviceKind { Other, Mouse, AbsolutePointer };

struct Capabilities {
  unsigned long types[longsFor(EV_CNT)] = {};
  unsigned long keys[longsFor(KEY_CNT)] = {};
  unsigned long relative[longsFor(REL_CNT)] = {};
  unsigned long absoluteAxes[longsFor(ABS_CNT)] = {};

  bool key(unsigned code) const { return hasBit(types, EV_KEY) && hasBit(keys, code); }
  bool relativeMotion() const {
    return hasBit(types, EV_REL) && hasBit(relative, REL_X) && hasBit(relative, REL_Y);
  }
  bool absoluteMotion() const {
    return hasBit(types, EV_ABS) && hasBit(absoluteAxes, ABS_X) && hasBit(absoluteAxes, ABS_Y);
  }
};

bool readCapabilities(int fd, Capabilities& c) {
  if (ioctl(fd, EVIOCGBIT(0, sizeof(c.types)), c.types) < 0) return false;
  ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(c.keys)), c.keys);
  ioctl(fd, EVIOCGBIT(EV_REL, sizeof(c.relative)), c.relative);
  ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(c.absoluteAxes)), c.absoluteAxes);
  return true;
}

DeviceKind classify(const Capabilities& c) {
  if (c.relativeMotion() && c.key(BTN_LEFT)) return DeviceKind::Mouse;
  bool touchpad = c.key(BTN_TOOL_FINGER) && !c.relativeMotion();
  if (c.absoluteMotion() && (c.key(BTN_LEFT) || c.key(BTN_TOUCH)) && !touchpad) {
    return DeviceKind::AbsolutePointer;
  }
  return DeviceKind::Other;
}

void readRange(int fd, unsigned axis, int32_t& minval, int32_t& maxval) {
  input_absinfo info = {};
  if (ioctl(fd, EVIOCGABS(axis), &info) == 0) {
    minval = info.minimum;
    maxval = info.maximum;
  }
}

void addSlot(int fd, DeviceKind kind, const Capabilities& capabilities) {
  EvdevSlot& slot = evdevTable[evdevCount++];
  slot = EvdevSlot{};
  slot.fd = fd;
  slot.absolute = kind == DeviceKind::AbsolutePointer;
  slot.touchIsLeft = slot.absolute && !capabilities.key(BTN_LEFT);
  if (slot.absolute) {
    readRange(fd, ABS_X, slot.minX, slot.maxX);
    readRange(fd, ABS_Y, slot.minY, slot.maxY);
  }
  // Buttons held now are released later: their state is known from the start.
  readEvdevButtons(slot, slot.pressed);
  // Time stamps on one clock for all devices, one that does not jump, so that the input of
  // different devices can be merged by them.
  int clock = CLOCK_MONOTONIC;
  ioctl(fd, EVIOCSCLOCKID, &clock);
  char raw[evdevNameCapacity] = {};
  if (ioctl(fd, EVIOCGNAME(sizeof(raw) - 1), raw) < 0) raw[0] = '\0';
  raw[sizeof(raw) - 1] = '\0';
  nameFromEvdev(raw, slot.name, sizeof(slot.name));
}

}  // namespace

void listEvdevDevices() {
  int numbers[maxListed];
  int listed = listEventNumbers(numbers);
  for (int i = 0; i < listed && evdevCount < evdevDeviceTableSize; ++i) {
    char path[32];
    std::snprintf(path, sizeof(path), "%s/%s%d", inputDirectory, eventPrefix, numbers[i]);
    // Without read access (not in the "input" group) the device is passed over.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    Capabilities capabilities;
    DeviceKind kind = readCapabilities(fd, capabilities) ? classify(capabilities) : DeviceKind::Other;
    if (kind != DeviceKind::Other) {
      addSlot(fd, kind, capabilities);
    } else {
      ::close(fd);
    }
  }
}
