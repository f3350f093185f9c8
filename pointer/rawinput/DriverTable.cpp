// The drivers Init tries, in order.
#include "PointerDriver.h"
#include "RawInputDriver.h"

const PointerDriver* const driverTable[] = {&RawInputDriver, nullptr};
