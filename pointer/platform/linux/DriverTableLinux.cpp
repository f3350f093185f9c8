// The drivers Init tries on Linux, in order.
#include "EvdevDriver.h"
#include "PointerDriver.h"

const PointerDriver* const driverTable[] = {&evdev::driver, nullptr};
