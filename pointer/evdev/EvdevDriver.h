// The evdev driver: every mouse reported separately through the Linux event devices
// (/dev/input/eventN). This header joins the driver's files; the rest of the library sees
// only EvdevDriver.
#ifndef POINTER_EVDEV_EVDEVDRIVER_H
#define POINTER_EVDEV_EVDEVDRIVER_H

#include <linux/input.h>

#include "DeviceNaming.h"
#include "PointerDriver.h"

extern const PointerDriver EvdevDriver;

constexpr int32_t evdevDeviceTableSize = 32;
// EVIOCGNAME's text is read into this many bytes; the name as modified UTF-8 takes at most
// three bytes for each of them.
constexpr uint32_t evdevNameCapacity = 256;

struct EvdevSlot {
  int fd;  // -1 once the device is gone and its disconnect reported
  bool absolute;
  int32_t minX, maxX, minY, maxY;  // the absolute axes' ranges
  char name[deviceNameCapacity];  // modified UTF-8
};

extern EvdevSlot evdevTable[evdevDeviceTableSize];
extern int32_t evdevCount;

// Opens the event devices in numeric order and keeps the mice and absolute pointers.
void listEvdevDevices();

// Writes the device name raw (UTF-8) as modified UTF-8, or the default name.
void nameFromEvdev(const char* raw, char* name, uint32_t capacity);

// Queue of translated events, oldest first; at most 1023, the oldest dropped when full.
void emptyEvdevQueue();
void queueEvdevEvent(const PointerEvent& event);
bool takeEvdevEvent(PointerEvent& event);

// Queues the events one input event of slot index stands for.
void translateEvdevEvent(int32_t index, const input_event& input);

#endif
