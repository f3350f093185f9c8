// A lock with a condition that waits at most a time: what a thread that takes records waits
// on until the reading thread publishes. One platform file each, in RemoteSignalState.h.
#ifndef API_REMOTES_REMOTESIGNAL_H
#define API_REMOTES_REMOTESIGNAL_H

#include <cstdint>

#include "RemoteSignalState.h"

class RemoteSignal {
 public:
  RemoteSignal() = default;
  RemoteSignal(const RemoteSignal&) = delete;
  RemoteSignal& operator=(const RemoteSignal&) = delete;

  void lock();
  void unlock();
  // With the lock held: gives it up until notified or timeoutMs passed, then takes it again.
  // It may also return early, so callers test what they wait for again.
  void wait(std::int64_t timeoutMs);
  void notifyAll();

 private:
  RemoteSignalState state_;
};

class RemoteSignalHeld {
 public:
  explicit RemoteSignalHeld(RemoteSignal& signal) : signal_(signal) { signal.lock(); }
  ~RemoteSignalHeld() { signal_.unlock(); }
  RemoteSignalHeld(const RemoteSignalHeld&) = delete;
  RemoteSignalHeld& operator=(const RemoteSignalHeld&) = delete;

 private:
  RemoteSignal& signal_;
};

#endif
