// What the system lists as present HID device interfaces, read through SetupAPI
// independently of the library under test.
#ifndef TESTS_WINE_HARNESS_HIDINTERFACES_H
#define TESTS_WINE_HARNESS_HIDINTERFACES_H

#include <string>
#include <vector>

// The device paths of every present HID interface, in listing order.
std::vector<std::string> presentHidInterfacePaths();

// True when the path names vendor 0x057E with product 0x0306 or 0x0330 (a Wii Remote or a
// Wii Remote Plus).
bool isWiiRemotePath(const std::string& devicePath);

#endif
