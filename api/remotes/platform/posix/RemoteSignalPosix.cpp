// The signal over the C++ library's mutex and condition variable, on the steady clock.
#include <chrono>

#include "RemoteSignal.h"

void RemoteSignal::lock() { state_.lock.lock(); }

void RemoteSignal::unlock() { state_.lock.unlock(); }

void RemoteSignal::wait(std::int64_t timeoutMs) {
  if (timeoutMs <= 0) return;
  std::unique_lock<std::mutex> held(state_.lock, std::adopt_lock);
  state_.changed.wait_for(held, std::chrono::milliseconds(timeoutMs));
  held.release();
}

void RemoteSignal::notifyAll() { state_.changed.notify_all(); }
