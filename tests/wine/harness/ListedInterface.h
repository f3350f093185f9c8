// A stand-in for SetupAPI's listing and the HID attribute query, linked into a harness in
// place of setupapi.dll and hid.dll: it lists one interface whose device path the harness
// chooses (a named pipe, a file) and reports every opened device as a Wii Remote. So the
// HID link opens and then reads and writes a real kernel32 handle.
#ifndef TESTS_WINE_HARNESS_LISTEDINTERFACE_H
#define TESTS_WINE_HARNESS_LISTEDINTERFACE_H

#include <string>

void listInterface(const std::string& devicePath);

#endif
