// The HID product and manufacturer strings of a device, which tell apart the many mice whose
// registry description is the generic one.
#ifndef API_RAWINPUT_HIDNAMES_H
#define API_RAWINPUT_HIDNAMES_H

#include <stdint.h>

// "Manufacturer Product" (or the product alone, when it names its maker already) as modified
// UTF-8 for the device at path (its raw-input device name); false when the device cannot be
// opened or has no product string.
bool readHidProductName(const char* path, char* name, uint32_t capacity);

#endif
