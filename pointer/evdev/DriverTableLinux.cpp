// The drivers Init tries on Linux: Raw Input finds none of its functions there, so the
// walk goes on to evdev.
#include "EvdevDriver.h"
#include "PointerDriver.h"
#include "RawInputDriver.h"

const PointerDriver* const driverTable[] = {&RawInputDriver, &EvdevDriver, nullptr};
