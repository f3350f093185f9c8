/*
 * Turns off call logging in the simulated Raw Input world.
 */
#include "QuietSimulators.h"
#include "SimRawInput.h"

void quietRawInputSimulator() { rawsim::recordCalls(false); }
