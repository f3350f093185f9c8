/*
 * Turns off call logging on the one simulated HID bus.
 */
#include "QuietSimulators.h"
#include "SimHidBus.h"

void quietHidSimulator() { SimHidBus::instance().recordCallLog(false); }
