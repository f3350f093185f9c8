// Where an open remote's reading thread leaves each record: the newest, and a ring of the
// recent ones so that a taker that falls behind loses nothing up to its size; a taker that
// falls further behind is told how many it missed. Once the remote has gone it says so, and
// every wait ends.
#ifndef API_REMOTES_REMOTEMAILBOX_H
#define API_REMOTES_REMOTEMAILBOX_H

#include <atomic>
#include <cstdint>

#include "RemoteRecord.h"
#include "RemoteSignal.h"

constexpr std::int32_t remoteMailboxCapacity = 256;
// Records whose buttons differ from the record before them are kept apart too, so that a taker
// that fell behind the ring still hears of the last this many button changes.
constexpr std::int32_t remoteMailboxChanges = 64;
// A take after this sequence waits for the end alone: no record wakes it.
constexpr std::int64_t remoteMailboxEndOnly = INT64_MAX;

// What a reader may look at without the lock, to see whether anything came: the newest
// sequence, and 1 once the remote has gone. Java maps it as a direct buffer of two longs.
struct RemoteMailboxWords {
  std::atomic<std::int64_t> newest{0};
  std::atomic<std::int64_t> gone{0};
};

class RemoteMailbox {
 public:
  RemoteMailbox() = default;
  RemoteMailbox(const RemoteMailbox&) = delete;
  RemoteMailbox& operator=(const RemoteMailbox&) = delete;

  // Empty and not gone, for a handle just opened.
  void reset();
  // The record's sequence must follow the one published before it.
  void publish(const RemoteRecord& record);
  void publishGone();

  // Copies the records after sequence `after`, oldest first, at most capacity of them (none
  // with capacity 0), waiting up to timeoutMs for one: of those the ring no longer holds, the
  // button changes kept, then the ring's. Gives how many there were (copied or not), 0 when
  // none came in time, or remoteReadGone once the remote has gone and nothing after `after` is
  // left; missed gets how many after `after` were lost.
  std::int32_t take(std::int64_t after, RemoteRecord* into, std::int32_t capacity, std::int64_t timeoutMs,
                    std::int64_t& missed);
  // Ends the takes that wait now: each gives what it has then, which may be 0.
  void wakeTakers();
  // The newest record when its sequence is after `known` (remoteReadState), waiting up to
  // timeoutMs for one as take does; else remoteReadNothing, or remoteReadGone once the remote
  // has gone and nothing newer is left.
  std::int32_t latest(std::int64_t known, RemoteRecord& into, std::int64_t timeoutMs = 0);
  RemoteMailboxWords& words() { return words_; }

 private:
  std::int64_t oldestHeld() const;
  // With the lock held, waits up to timeoutMs until a record after `after` is there (true),
  // the remote has gone, or the takers are woken.
  bool awaitAfter(std::int64_t after, std::int64_t timeoutMs);

  RemoteSignal signal_;
  RemoteRecord ring_[remoteMailboxCapacity] = {};
  RemoteRecord changes_[remoteMailboxChanges] = {};
  std::int64_t changeCount_ = 0;
  std::int64_t newest_ = 0;
  std::int32_t held_ = 0;
  std::uint32_t wakes_ = 0;
  // Takes that wait for records; a record wakes nobody while there are none.
  std::int32_t recordTakers_ = 0;
  bool gone_ = false;
  RemoteMailboxWords words_;
};

#endif
