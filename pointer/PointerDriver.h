// An input back end as a constant record of its operations, the table of back ends and the
// one selected by Init.
#ifndef POINTER_POINTERDRIVER_H
#define POINTER_POINTERDRIVER_H

#include "PointerEvent.h"

struct PointerDriver {
  // Finds the devices and prepares capture; returns the device count. 0 or less: unusable,
  // and the driver then holds nothing that only quit would release.
  int32_t (*init)();
  // Releases what init acquired and forgets the devices.
  void (*quit)();
  // The device's name as NUL-terminated modified UTF-8 (ready for NewStringUTF), owned by
  // the driver and valid until its next init; null when index is not below the count.
  const char* (*deviceName)(uint32_t index);
  // Fills the event and returns 1, or returns 0 when there is none.
  int32_t (*pollEvent)(PointerEvent* event);
  // Fills the event with the one the next pollEvent hands out and returns 1, leaving it
  // queued; returns 0 when there is none. It gathers input as pollEvent does, so that a
  // pollEvent after a peekEvent that found nothing has nothing more to find.
  int32_t (*peekEvent)(PointerEvent* event);
};

// The drivers in the order Init tries them, closed by a null entry.
extern const PointerDriver* const driverTable[];

// The driver Init selected, or null.
extern const PointerDriver* activeDriver;

#endif
