// The Windows operations the HID device layer uses: on Windows the real SetupAPI, HID and
// kernel32 declarations; elsewhere the simulated Win32 surface's own minimal versions
// (sim/hid), over which the Windows file is tested.
#ifndef HANDSET_PLATFORM_WINDOWS_HIDPLATFORM_H
#define HANDSET_PLATFORM_WINDOWS_HIDPLATFORM_H

#ifdef _WIN32
#include <windows.h>
#include <setupapi.h>
// mingw-w64's hidsdi.h declares the HID functions without C linkage.
extern "C" {
#include <hidsdi.h>
}
#else
#include "SimWin32Api.h"
#endif

#if defined(_WIN32) && !defined(_WIN64)
// The record sizes the 32-bit SetupAPI expects in the size fields.
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 28, "SP_DEVICE_INTERFACE_DATA layout");
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 5, "detail record layout");
#endif

#endif
