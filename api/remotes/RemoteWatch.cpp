/*
 * Keeps up to eight watchers in one table and gives callers a handle to theirs, with 0 meaning
 * none. Waiting and waking both enter the table by handle and leave it afterwards, and stopping
 * wakes the watcher before freeing it.
 */
#include "RemoteWatch.h"

#include "HandleTable.h"

namespace {

constexpr int watcherCapacity = 8;

HandleTable<RemoteWatcher, watcherCapacity> watcherTable;

HandleTable<RemoteWatcher, watcherCapacity>& watchers() { return watcherTable; }

}  // namespace

std::int64_t remoteWatchStart() {
  RemoteWatcher* watcher = nullptr;
  std::int64_t handle = watchers().claim(watcher);
  if (handle == 0) return 0;
  if (!watcher->begin()) {
    watchers().free(handle);
    return 0;
  }
  return handle;
}

std::int32_t remoteWatch(std::int64_t handle, std::int64_t timeoutNanos) {
  RemoteWatcher* watcher = watchers().enter(handle);
  if (watcher == nullptr) return -1;
  // Rounded down to whole milliseconds: 1,999,999 ns waits 1 ms, while 999,999 ns or a negative
  // time becomes 0.
  std::int32_t result = watcher->wait(timeoutNanos > 0 ? timeoutNanos / 1000000 : 0);
  watchers().leave(handle);
  return result;
}

void remoteWatchWake(std::int64_t handle) {
  RemoteWatcher* watcher = watchers().enter(handle);
  if (watcher == nullptr) return;
  watcher->wake();
  watchers().leave(handle);
}

// The wait under way ends first; the watcher's files go once it has returned.
void remoteWatchStop(std::int64_t handle) {
  remoteWatchWake(handle);
  watchers().free(handle, [](RemoteWatcher& stopped) { stopped.end(); });
}
