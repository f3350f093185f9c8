// Listing the event devices that are mice (relative X and Y with a left button) or
// absolute pointers (absolute X and Y with a left button or touch), in the numeric order
// of their nodes, each named from EVIOCGNAME.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "EvdevDriver.h"

namespace {

constexpr char inputDirectory[] = "/dev/input";
constexpr char eventPrefix[] = "event";
constexpr int maxListed = 256;
constexpr int maxNumber = 1 << 20;

constexpr std::size_t longBits = 8 * sizeof(unsigned long);
constexpr std::size_t longsFor(std::size_t bits) { return (bits + longBits - 1) / longBits; }

template <std::size_t n>
bool hasBit(const unsigned long (&bits)[n], unsigned bit) {
  return bit / longBits < n && (bits[bit / longBits] >> (bit % longBits)) & 1UL;
}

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

// Whether the open device is a pointer, and if so whether it is absolute.
bool classify(int fd, bool& absolute) {
  unsigned long types[longsFor(EV_CNT)] = {};
  unsigned long keys[longsFor(KEY_CNT)] = {};
  unsigned long relative[longsFor(REL_CNT)] = {};
  unsigned long absoluteAxes[longsFor(ABS_CNT)] = {};
  if (ioctl(fd, EVIOCGBIT(0, sizeof(types)), types) < 0) return false;
  ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys);
  ioctl(fd, EVIOCGBIT(EV_REL, sizeof(relative)), relative);
  ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(absoluteAxes)), absoluteAxes);
  bool leftButton = hasBit(types, EV_KEY) && hasBit(keys, BTN_LEFT);
  bool touch = hasBit(types, EV_KEY) && hasBit(keys, BTN_TOUCH);
  if (hasBit(types, EV_REL) && hasBit(relative, REL_X) && hasBit(relative, REL_Y) && leftButton) {
    absolute = false;
    return true;
  }
  if (hasBit(types, EV_ABS) && hasBit(absoluteAxes, ABS_X) && hasBit(absoluteAxes, ABS_Y) && (leftButton || touch)) {
    absolute = true;
    return true;
  }
  return false;
}

void readRange(int fd, unsigned axis, int32_t& minval, int32_t& maxval) {
  input_absinfo info = {};
  if (ioctl(fd, EVIOCGABS(axis), &info) == 0) {
    minval = info.minimum;
    maxval = info.maximum;
  }
}

void addSlot(int fd, bool absolute) {
  EvdevSlot& slot = evdevTable[evdevCount++];
  slot = EvdevSlot{};
  slot.fd = fd;
  slot.absolute = absolute;
  if (absolute) {
    readRange(fd, ABS_X, slot.minX, slot.maxX);
    readRange(fd, ABS_Y, slot.minY, slot.maxY);
  }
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
    bool absolute = false;
    if (classify(fd, absolute)) {
      addSlot(fd, absolute);
    } else {
      ::close(fd);
    }
  }
}
