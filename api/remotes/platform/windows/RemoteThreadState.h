/*
 * The Windows thread handle, beside the body and context the thread is for.
 */
#ifndef API_REMOTES_PLATFORM_WINDOWS_REMOTETHREADSTATE_H
#define API_REMOTES_PLATFORM_WINDOWS_REMOTETHREADSTATE_H

#include <windows.h>

struct RemoteThreadState {
  HANDLE thread = nullptr;
  void (*body)(void*) = nullptr;
  void* context = nullptr;
};

#endif
