#ifndef API_REMOTES_PLATFORM_LINUX_REMOTEWATCHERSTATE_H
#define API_REMOTES_PLATFORM_LINUX_REMOTEWATCHERSTATE_H

#include <atomic>

struct RemoteWatcherState {
  int notifyFd = -1;  // inotify on /dev
  int wakeFd = -1;    // eventfd that wake signals
  std::atomic<bool> woken{false};
};

#endif
