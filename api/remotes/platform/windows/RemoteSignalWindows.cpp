// The signal over a slim reader/writer lock taken exclusively and a condition variable.
#include "RemoteSignal.h"

void RemoteSignal::lock() { AcquireSRWLockExclusive(&state_.lock); }

void RemoteSignal::unlock() { ReleaseSRWLockExclusive(&state_.lock); }

void RemoteSignal::wait(std::int64_t timeoutMs) {
  if (timeoutMs <= 0) return;
  DWORD ms = timeoutMs >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(timeoutMs);
  SleepConditionVariableSRW(&state_.changed, &state_.lock, ms, 0);
}

void RemoteSignal::notifyAll() { WakeAllConditionVariable(&state_.changed); }
