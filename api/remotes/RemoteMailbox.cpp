/*
 * Passes records from one publishing thread to takers through a ring indexed by sequence, with a
 * second, smaller ring for button changes. Both sides work under the signal's lock, and takers
 * sleep in awaitAfter until a record, the end, a wake or the deadline. The atomic words repeat the
 * newest sequence and the end for readers without the lock.
 */
#include "RemoteMailbox.h"

#include "MiceClock.h"

namespace {

// Takers wait in real time, whatever clock the reads run on.
std::int64_t nowMs() { return monotonicNanos() / 1000000; }

std::int32_t slotOf(std::int64_t sequence) {
  return static_cast<std::int32_t>(sequence % remoteMailboxCapacity);
}

}  // namespace

// Leaves wakes_ and recordTakers_ alone, since a taker may still be waiting and counted.
void RemoteMailbox::reset() {
  RemoteSignalHeld held(signal_);
  newest_ = 0;
  held_ = 0;
  changeCount_ = 0;
  gone_ = false;
  words_.gone.store(0, std::memory_order_release);
  words_.newest.store(0, std::memory_order_release);
}

void RemoteMailbox::publish(const RemoteRecord& record) {
  {
    RemoteSignalHeld held(signal_);
    // Read before newest_ moves on; in an empty mailbox the first record counts as a change if any
    // button is down.
    std::uint32_t before = held_ > 0 ? ring_[slotOf(newest_)].buttons : 0;
    if (record.buttons != before) changes_[changeCount_++ % remoteMailboxChanges] = record;
    newest_ = record.sequence;
    ring_[slotOf(newest_)] = record;
    if (held_ < remoteMailboxCapacity) ++held_;
    words_.newest.store(newest_, std::memory_order_release);
    if (recordTakers_ == 0) return;
  }
  signal_.notifyAll();
}

void RemoteMailbox::publishGone() {
  {
    RemoteSignalHeld held(signal_);
    gone_ = true;
    words_.gone.store(1, std::memory_order_release);
  }
  signal_.notifyAll();
}

void RemoteMailbox::wakeTakers() {
  {
    RemoteSignalHeld held(signal_);
    ++wakes_;
  }
  signal_.notifyAll();
}

// With newest_ 300 and 256 held this is 45; when empty it is newest_ + 1.
std::int64_t RemoteMailbox::oldestHeld() const { return newest_ - held_ + 1; }

bool RemoteMailbox::awaitAfter(std::int64_t after, std::int64_t timeoutMs) {
  std::int64_t deadline = nowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  // Only a wake that comes after this point ends the wait.
  std::uint32_t wakes = wakes_;
  for (;;) {
    // Tested before gone_, so records left at the end are still handed out.
    if (newest_ > after) return true;
    if (gone_) return false;
    std::int64_t left = deadline - nowMs();
    if (left <= 0 || wakes_ != wakes) return false;
    bool wantsRecords = after != remoteMailboxEndOnly;
    if (wantsRecords) ++recordTakers_;
    signal_.wait(left);
    if (wantsRecords) --recordTakers_;
  }
}

std::int32_t RemoteMailbox::take(std::int64_t after, RemoteRecord* into, std::int32_t capacity,
                                 std::int64_t timeoutMs, std::int64_t& missed) {
  missed = 0;
  RemoteSignalHeld held(signal_);
  if (!awaitAfter(after, timeoutMs)) return gone_ ? remoteReadGone : 0;
  // Cannot overflow: no sequence exceeds remoteMailboxEndOnly, so such a take has returned above.
  std::int64_t first = after + 1;
  std::int32_t count = 0;
  if (first < oldestHeld()) {
    std::int64_t oldestChange = changeCount_ > remoteMailboxChanges ? changeCount_ - remoteMailboxChanges : 0;
    for (std::int64_t c = oldestChange; c < changeCount_; ++c) {
      const RemoteRecord& change = changes_[c % remoteMailboxChanges];
      if (change.sequence < first || change.sequence >= oldestHeld()) continue;
      if (count < capacity) into[count] = change;
      ++count;
    }
    // For after 10 and newest_ 300, sequences 11 to 44 have left the ring; with 3 changes kept, 31
    // are missed and 259 returned.
    missed = oldestHeld() - first - count;
    first = oldestHeld();
  }
  std::int64_t fromRing = newest_ - first + 1;
  for (std::int64_t i = 0; i < fromRing; ++i, ++count) {
    // Counting goes on past capacity, so the result may exceed what was copied.
    if (count < capacity) into[count] = ring_[slotOf(first + i)];
  }
  return count;
}

std::int32_t RemoteMailbox::latest(std::int64_t known, RemoteRecord& into, std::int64_t timeoutMs) {
  RemoteSignalHeld held(signal_);
  if (awaitAfter(known, timeoutMs)) {
    into = ring_[slotOf(newest_)];
    return remoteReadState;
  }
  return gone_ ? remoteReadGone : remoteReadNothing;
}
