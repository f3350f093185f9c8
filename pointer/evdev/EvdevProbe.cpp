// Event node names, device capabilities and the set-up of a slot for an accepted device.
#include "EvdevProbe.h"

#include <cstring>
#include <ctime>
#include <dirent.h>

#include "EvdevControl.h"

namespace evdev {

namespace {

constexpr char eventPrefix[] = "event";
constexpr int maxNumber = 1 << 20;

}  // namespace

void readEvdevRange(int fd, unsigned axis, int32_t& minval, int32_t& maxval) {
  input_absinfo info = {};
  if (evdevControl(fd, EVIOCGABS(axis), &info) == 0) {
    minval = info.minimum;
    maxval = info.maximum;
  }
}

int evdevEventNumber(const char* name) {
  std::size_t prefixLength = sizeof(eventPrefix) - 1;
  if (std::strncmp(name, eventPrefix, prefixLength) != 0 || name[prefixLength] == '\0') return -1;
  int number = 0;
  for (const char* digit = name + prefixLength; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number >= maxNumber) return -1;
    number = number * 10 + (*digit - '0');
  }
  return number;
}

int listEvdevEventNumbers(const char* directory, int* numbers, int capacity) {
  DIR* listing = opendir(directory);
  if (listing == nullptr) return 0;
  int count = 0;
  while (const dirent* entry = readdir(listing)) {
    int number = evdevEventNumber(entry->d_name);
    if (number < 0) continue;
    int at = count;
    while (at > 0 && numbers[at - 1] > number) --at;
    if (at >= capacity) continue;
    int last = count < capacity ? count : capacity - 1;
    for (int i = last; i > at; --i) numbers[i] = numbers[i - 1];
    numbers[at] = number;
    if (count < capacity) ++count;
  }
  closedir(listing);
  return count;
}

bool readEvdevCapabilities(int fd, EvdevCapabilities& c) {
  if (evdevControl(fd, EVIOCGBIT(0, sizeof(c.types)), c.types) < 0) return false;
  evdevControl(fd, EVIOCGBIT(EV_KEY, sizeof(c.keys)), c.keys);
  evdevControl(fd, EVIOCGBIT(EV_REL, sizeof(c.relative)), c.relative);
  evdevControl(fd, EVIOCGBIT(EV_ABS, sizeof(c.absoluteAxes)), c.absoluteAxes);
  return true;
}

EvdevKind classifyEvdevDevice(const EvdevCapabilities& c) {
  if (c.relativeMotion() && c.key(BTN_LEFT)) return EvdevKind::Mouse;
  bool touchpad = c.key(BTN_TOOL_FINGER) && !c.relativeMotion();
  if (c.absoluteMotion() && (c.key(BTN_LEFT) || c.key(BTN_TOUCH)) && !touchpad) {
    return EvdevKind::AbsolutePointer;
  }
  return EvdevKind::Other;
}

void setUpEvdevSlot(EvdevSlot& slot, int fd, EvdevKind kind, const EvdevCapabilities& capabilities) {
  slot = EvdevSlot{};
  slot.fd = fd;
  slot.absolute = kind == EvdevKind::AbsolutePointer;
  slot.touchIsLeft = slot.absolute && !capabilities.key(BTN_LEFT);
  if (slot.absolute) {
    readEvdevRange(fd, ABS_X, slot.minX, slot.maxX);
    readEvdevRange(fd, ABS_Y, slot.minY, slot.maxY);
  }
  // Buttons held now are released later: their state is known from the start.
  readEvdevButtons(slot, slot.pressed);
  // Time stamps on one clock for all devices, one that does not jump, so that the input of
  // different devices can be merged by them.
  int clock = CLOCK_MONOTONIC;
  evdevControl(fd, EVIOCSCLOCKID, &clock);
  char raw[evdevNameCapacity] = {};
  if (evdevControl(fd, EVIOCGNAME(sizeof(raw) - 1), raw) < 0) raw[0] = '\0';
  raw[sizeof(raw) - 1] = '\0';
  nameFromEvdev(raw, slot.name, sizeof(slot.name));
}

}  // namespace evdev
