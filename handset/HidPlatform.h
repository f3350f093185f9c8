// The platform operations the HID link uses, under their Windows names: on Windows the
// real SetupAPI, HID and kernel32 declarations, elsewhere our own minimal versions whose
// implementation is linked in from a platform file (platform/none, or the simulator).
#ifndef HANDSET_HIDPLATFORM_H
#define HANDSET_HIDPLATFORM_H

#ifdef _WIN32
#include <windows.h>
#include <setupapi.h>
// mingw-w64's hidsdi.h declares the HID functions without C linkage.
extern "C" {
#include <hidsdi.h>
}
#else
#include "platform/posix/HidPlatformApi.h"
#endif

#if defined(_WIN32) && !defined(_WIN64)
// The record sizes the 32-bit SetupAPI expects in the size fields.
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 28, "SP_DEVICE_INTERFACE_DATA layout");
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 5, "detail record layout");
#endif

#endif
