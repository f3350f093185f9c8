// Where an open remote's reading thread leaves each record: the newest, and a ring of the
// recent ones so that a taker that falls behind loses nothing up to its size; a taker that
// falls further behind is told how many it missed. Once the remote has gone it says so, and
// every wait ends.
#ifndef API_REMOTES_REMOTEMAILBOX_H
#define API_REMOTES_REMOTEMAILBOX_H

#include <cstdint>

#include "RemoteRecord.h"
#include "RemoteSignal.h"

constexpr std::int32_t remoteMailboxCapacity = 256;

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
  // with capacity 0), waiting up to timeoutMs for one. Gives how many there were (copied or
  // not), 0 when none came in time, or remoteReadGone once the remote has gone and nothing
  // after `after` is left; missed gets how many after `after` the ring no longer held.
  std::int32_t take(std::int64_t after, RemoteRecord* into, std::int32_t capacity, std::int64_t timeoutMs,
                    std::int64_t& missed);
  // The newest record when its sequence is after `known` (remoteReadState), remoteReadNothing,
  // or remoteReadGone once the remote has gone and nothing newer is left.
  std::int32_t latest(std::int64_t known, RemoteRecord& into);

 private:
  std::int64_t oldestHeld() const;

  RemoteSignal signal_;
  RemoteRecord ring_[remoteMailboxCapacity] = {};
  std::int64_t newest_ = 0;
  std::int32_t held_ = 0;
  bool gone_ = false;
};

#endif
