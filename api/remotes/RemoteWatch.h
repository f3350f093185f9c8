// Word that remotes may have arrived or left, for a caller that then lists again. One watcher
// per caller; each platform file defines RemoteWatcher's state in RemoteWatcherState.h.
#ifndef API_REMOTES_REMOTEWATCH_H
#define API_REMOTES_REMOTEWATCH_H

#include <cstdint>

#include "RemoteWatcherState.h"

class RemoteWatcher {
 public:
  bool begin();
  // 1 when the devices may have changed, 0 after timeoutMs, -1 once woken.
  std::int32_t wait(std::int64_t timeoutMs);
  // Ends a wait at once, and every later one.
  void wake();
  void end();

 private:
  RemoteWatcherState state_;
};

// 0 when the system gives no way to watch.
std::int64_t remoteWatchStart();
std::int32_t remoteWatch(std::int64_t watcher, std::int64_t timeoutNanos);
// Ends the wait under way at once, and every later one, from any thread; the watcher stays
// until remoteWatchStop.
void remoteWatchWake(std::int64_t watcher);
void remoteWatchStop(std::int64_t watcher);

#endif
