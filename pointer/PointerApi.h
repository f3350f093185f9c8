// The library's upper layer: driver selection and forwarding, independent of JNI.
#ifndef POINTER_POINTERAPI_H
#define POINTER_POINTERAPI_H

#include "PointerEvent.h"

// Selects the first driver of driverTable whose init finds a device. Returns its device
// count; -1 when a driver is selected already; otherwise the largest of -1 and the values
// the drivers returned.
int32_t pointerInit();

void pointerQuit();

// The selected driver's name of device index (read as unsigned), or null.
const char* pointerDeviceName(int32_t index);

// Clears the event, then lets the selected driver fill it; false with no driver or no event.
bool pointerPollEvent(PointerEvent& event);

// As pointerPollEvent, but the event stays queued for the next pointerPollEvent.
bool pointerPeekEvent(PointerEvent& event);

#endif
