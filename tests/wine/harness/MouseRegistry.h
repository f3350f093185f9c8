// What the system says about its mice, read without the library under test: the raw-input
// device list, and each mouse's "DeviceDesc" as the registry stores it under its device
// instance (found through SetupAPI's mouse interface class).
#ifndef TESTS_WINE_HARNESS_MOUSEREGISTRY_H
#define TESTS_WINE_HARNESS_MOUSEREGISTRY_H

#include <string>
#include <vector>

// The number of RIM_TYPEMOUSE entries in the raw-input device list.
int rawInputMouseCount();

// The raw-input device names (RIDI_DEVICENAME) of those entries, in list order.
std::vector<std::string> rawInputMouseNames();

// The "DeviceDesc" value of every present mouse interface's device, in SetupAPI order;
// an empty text where the value cannot be read.
std::vector<std::string> registryMouseDescriptions();

#endif
