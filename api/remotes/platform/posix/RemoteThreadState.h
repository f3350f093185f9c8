/*
 * The pthread handle, beside the body and context the thread is for.
 */
#ifndef API_REMOTES_PLATFORM_POSIX_REMOTETHREADSTATE_H
#define API_REMOTES_PLATFORM_POSIX_REMOTETHREADSTATE_H

#include <pthread.h>

struct RemoteThreadState {
  pthread_t thread{};
  void (*body)(void*) = nullptr;
  void* context = nullptr;
};

#endif
