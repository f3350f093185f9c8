// The readable name of a mouse, made from its registry description.
#ifndef POINTER_DEVICENAMING_H
#define POINTER_DEVICENAMING_H

#include <stdint.h>

// The registry description is read into this many bytes (terminator included).
constexpr uint32_t descriptionCapacity = 256;
// Room for the longest description as modified UTF-8: each of its characters is one UTF-16
// unit at most, and each unit three bytes at most.
constexpr uint32_t deviceNameCapacity = 3 * (descriptionCapacity - 1) + 1;

extern const char defaultDeviceName[26];  // "Unidentified input device"

// Copies NUL-terminated text, truncated to capacity - 1 bytes, and terminates it.
void copyText(char* destination, uint32_t capacity, const char* text);

// Whether two NUL-terminated texts are the same, byte for byte (the DLLs have no C runtime).
bool sameText(const char* left, const char* right);

// Writes the name for a DeviceDesc value (NUL-terminated, ANSI code page) as modified UTF-8.
// An indirect value "@file,%key%;Text" gives the text after its last ';', or the default name
// when nothing follows it; every other value is used as it stands. Plain ASCII is passed
// through unchanged. A value that does not convert gives the default name.
void nameFromDescription(const char* description, char* name, uint32_t capacity);

#endif
