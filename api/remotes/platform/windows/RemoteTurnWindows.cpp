// Turns over a slim reader/writer lock taken exclusively and a condition variable (Vista on).
#include "RemoteTurn.h"

void RemoteTurn::takeForRead() {
  AcquireSRWLockExclusive(&state_.lock);
  while (busy_ || writersWaiting_ != 0) SleepConditionVariableSRW(&state_.changed, &state_.lock, INFINITE, 0);
  busy_ = true;
  ReleaseSRWLockExclusive(&state_.lock);
}

void RemoteTurn::takeForWrite() {
  AcquireSRWLockExclusive(&state_.lock);
  // Counted before the wait, so that readers woken by the same give see this writer and stay back.
  ++writersWaiting_;
  while (busy_) SleepConditionVariableSRW(&state_.changed, &state_.lock, INFINITE, 0);
  --writersWaiting_;
  busy_ = true;
  ReleaseSRWLockExclusive(&state_.lock);
}

void RemoteTurn::give() {
  AcquireSRWLockExclusive(&state_.lock);
  busy_ = false;
  ReleaseSRWLockExclusive(&state_.lock);
  // Wakes all, since a single wake could reach a reader that sleeps again because a writer waits,
  // leaving that writer asleep.
  WakeAllConditionVariable(&state_.changed);
}

void remoteYield() { SwitchToThread(); }
