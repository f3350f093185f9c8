#ifndef API_PLATFORM_WINDOWS_NATIVETHREADSTATE_H
#define API_PLATFORM_WINDOWS_NATIVETHREADSTATE_H

#include <windows.h>

struct NativeThreadState {
  HANDLE thread = nullptr;
  void (*body)(void*) = nullptr;
  void* context = nullptr;
};

#endif
