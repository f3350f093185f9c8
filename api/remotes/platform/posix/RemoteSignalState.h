/*
 * The mutex that RemoteSignal locks and the condition its waiters sleep on.
 */
#ifndef API_REMOTES_PLATFORM_POSIX_REMOTESIGNALSTATE_H
#define API_REMOTES_PLATFORM_POSIX_REMOTESIGNALSTATE_H

#include <condition_variable>
#include <mutex>

struct RemoteSignalState {
  std::mutex lock;
  std::condition_variable changed;
};

#endif
