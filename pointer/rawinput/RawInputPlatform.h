// The platform seam of the Raw Input driver: on Windows the real declarations, elsewhere our
// own minimal versions under the same names.
#ifndef POINTER_RAWINPUT_RAWINPUTPLATFORM_H
#define POINTER_RAWINPUT_RAWINPUTPLATFORM_H

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/win32api/RawInputApi.h"
#endif

#if defined(_WIN32) && !defined(_WIN64)
// The 32-bit record layouts the driver's size arguments and packet bound rely on.
static_assert(sizeof(RAWINPUTDEVICELIST) == 8, "RAWINPUTDEVICELIST layout");
static_assert(sizeof(RAWINPUTDEVICE) == 12, "RAWINPUTDEVICE layout");
static_assert(sizeof(RAWINPUTHEADER) == 16, "RAWINPUTHEADER layout");
static_assert(sizeof(RAWMOUSE) == 24, "RAWMOUSE layout");
static_assert(sizeof(WNDCLASSEXA) == 48, "WNDCLASSEXA layout");
#endif

#endif
