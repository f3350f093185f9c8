// The drivers Init tries on Windows, in order; also the table of the builds that run the Raw
// Input driver over the simulated Raw Input world (the virtual flavour, the tests).
#include "PointerDriver.h"
#include "RawInputDriver.h"

const PointerDriver* const driverTable[] = {&rawinput::driver, nullptr};
