// The evdev driver: every mouse reported separately through the Linux event devices
// (/dev/input/eventN). This header joins the driver's files, all in namespace evdev, with
// their state in one record (DriverState); the rest of the library sees only evdev::driver.
#ifndef POINTER_EVDEV_EVDEVDRIVER_H
#define POINTER_EVDEV_EVDEVDRIVER_H

#include <linux/input.h>

#include "DeviceNaming.h"
#include "EventQueue.h"
#include "PointerDriver.h"

namespace evdev {

extern const PointerDriver driver;

constexpr int32_t deviceTableSize = 32;
// EVIOCGNAME's text is read into this many bytes; the name as modified UTF-8 takes at most
// three bytes for each of them.
constexpr uint32_t evdevNameCapacity = 256;

// Buttons 0 (left) to 4 (extra).
constexpr int evdevButtonCount = 5;

struct EvdevSlot {
  int fd;  // -1 once the device is gone and its disconnect reported
  bool absolute;
  bool touchIsLeft;  // BTN_TOUCH is button 0: an absolute pointer without BTN_LEFT
  bool dropping;     // after SYN_DROPPED, until the SYN_REPORT that ends the lost frames
  bool pressed[evdevButtonCount];  // the buttons as last reported
  int32_t minX, maxX, minY, maxY;  // the absolute axes' ranges
  char name[deviceNameCapacity];  // modified UTF-8
};

// Everything the driver holds between its calls.
struct DriverState {
  EvdevSlot devices[deviceTableSize];  // the devices kept, in the order of their node numbers
  int32_t deviceCount = 0;
  EventQueue events;
};

DriverState& state();

// Opens the event devices in numeric order and keeps the mice and absolute pointers.
void listEvdevDevices();

// Writes the device name raw (UTF-8, as EVIOCGNAME gave it into evdevNameCapacity bytes) as
// modified UTF-8, or the default name. A name that fills those bytes may have been cut in the
// middle of a character; it is trimmed to its last whole character.
void nameFromEvdev(const char* raw, char* name, uint32_t capacity);

// Queue of translated events, oldest first; at most 1023 (what a full queue drops:
// EventQueue.h).
void emptyEvdevQueue();
void queueEvdevEvent(const PointerEvent& event);
bool takeEvdevEvent(PointerEvent& event);
// Copies the oldest event and leaves it queued.
bool peekEvdevEvent(PointerEvent& event);

// Reads what every open device has waiting and translates it in the order of the events'
// time stamps, so that events of different devices come out in the order they happened. A
// device gone away is closed and its disconnect queued. Returns with nothing read and not
// translated.
void readEvdevDevices();

// Queues the events one input event of slot index stands for. After SYN_DROPPED the input up
// to the next SYN_REPORT is dropped, and the buttons that changed meanwhile are reported
// from the device's key state; true when that state was read. It covers every key event the
// kernel had queued, also those already read and not yet translated, and the kernel drops
// the key events it still holds when it answers.
bool translateEvdevEvent(int32_t index, const input_event& input);

// The button item of a key code on the slot, or -1 for any other key.
int32_t evdevButtonItem(const EvdevSlot& slot, uint16_t code);
// Reads the slot's button state from the device (EVIOCGKEY); false when it cannot be read.
bool readEvdevButtons(const EvdevSlot& slot, bool (&pressed)[evdevButtonCount]);

}  // namespace evdev

#endif
