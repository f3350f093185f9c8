// What an event device is and how a slot for it is set up, shared by the drivers that open
// event devices: the node names, the capabilities read from a device, and the slot's set-up.
#ifndef POINTER_EVDEV_EVDEVPROBE_H
#define POINTER_EVDEV_EVDEVPROBE_H

#include "EvdevBits.h"
#include "EvdevDriver.h"

namespace evdev {

// The number of an event node's name ("event7" is 7), or -1 for any other name.
int evdevEventNumber(const char* name);

// The event node numbers present in directory, ascending; the lowest kept when there are more
// than capacity.
int listEvdevEventNumbers(const char* directory, int* numbers, int capacity);

// What an open device is: a mouse (relative X and Y with a left button), an absolute pointer
// (absolute X and Y with a left button or touch), or neither. A touchpad (a finger tool)
// reports absolute finger positions, which are not a pointer's: it is left out unless it also
// reports relative motion.
enum class EvdevKind { Other, Mouse, AbsolutePointer };

struct EvdevCapabilities {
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

// Reads the device's capabilities; false when it answers no EVIOCGBIT.
bool readEvdevCapabilities(int fd, EvdevCapabilities& capabilities);
EvdevKind classifyEvdevDevice(const EvdevCapabilities& capabilities);

// The range of an absolute axis; minval and maxval stay as they are when it cannot be read.
void readEvdevRange(int fd, unsigned axis, int32_t& minval, int32_t& maxval);

// Fills the slot for an open device of that kind: its ranges, its buttons held now, the
// monotonic clock for its time stamps, and its name.
void setUpEvdevSlot(EvdevSlot& slot, int fd, EvdevKind kind, const EvdevCapabilities& capabilities);

}  // namespace evdev

#endif
