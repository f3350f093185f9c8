#ifndef API_PLATFORM_POSIX_NATIVETHREADSTATE_H
#define API_PLATFORM_POSIX_NATIVETHREADSTATE_H

#include <pthread.h>

struct NativeThreadState {
  pthread_t thread{};
  void (*body)(void*) = nullptr;
  void* context = nullptr;
};

#endif
