// Turns over the C++ library's mutex and condition variable.
#include <sched.h>

#include "RemoteTurn.h"

void RemoteTurn::takeForRead() {
  std::unique_lock<std::mutex> hold(state_.lock);
  // A waiting writer holds readers back even when the device is free.
  state_.changed.wait(hold, [this] { return !busy_ && writersWaiting_ == 0; });
  busy_ = true;
}

void RemoteTurn::takeForWrite() {
  std::unique_lock<std::mutex> hold(state_.lock);
  ++writersWaiting_;
  state_.changed.wait(hold, [this] { return !busy_; });
  --writersWaiting_;
  busy_ = true;
}

void RemoteTurn::give() {
  {
    std::lock_guard<std::mutex> hold(state_.lock);
    busy_ = false;
  }
  // Readers and writers share one condition, so waking just one could pick a reader that must go
  // on waiting.
  state_.changed.notify_all();
}

void remoteYield() { sched_yield(); }
