// The records waiting for a collection, oldest first, in storage of a fixed size, with the
// session's rule for a full ring: relative motion merges into the mouse's latest waiting
// packet, a packet with a button change or an absolute position makes room by merging the
// oldest pair of neighbouring packets of one mouse whose later one is motion alone, and only
// when no such pair is left is the packet dropped. Room is kept for the added, removed and
// capture records, which are never dropped. The caller holds the session's lock around every
// call; the count of waiting records is also published for readers that hold no lock.
#ifndef API_MICE_MICERING_H
#define API_MICE_MICERING_H

#include <stdint.h>

#include "MousePacket.h"

struct MiceRingEntry {
  int32_t kind;  // MiceRecordKind
  int32_t slot;  // the caller's mouse slot; -1 for a capture change
  MousePacket packet;
};

enum class RingOutcome { Queued, Merged, Dropped };

class MiceRing {
 public:
  // entries holds capacity entries, of which keptRoom are for the records never dropped.
  constexpr MiceRing(MiceRingEntry* entries, int32_t capacity, int32_t keptRoom)
      : entries_(entries), capacity_(capacity), packetRoom_(capacity - keptRoom) {}

  void clear();
  int32_t count() const { return count_; }

  // An added, removed or capture record (packet carries what the caller keeps with it); false
  // only when the ring is full to the last entry.
  bool pushRecord(int32_t kind, int32_t slot, const MousePacket& packet);
  RingOutcome pushPacket(int32_t slot, const MousePacket& packet);

  const MiceRingEntry& front() const { return at(0); }
  void popFront();
  // Whether a record of that kind and slot waits.
  bool holds(int32_t kind, int32_t slot) const;

  // The count of waiting records, stored with release order on every change.
  const int32_t* publishedCount() const { return &published_; }

 private:
  MiceRingEntry& at(int32_t index) const { return entries_[(head_ + index) % capacity_]; }
  void push(int32_t kind, int32_t slot, const MousePacket& packet);
  bool mergeIntoLatest(int32_t slot, const MousePacket& packet);
  bool compactOnce();
  void publish() { __atomic_store_n(&published_, count_, __ATOMIC_RELEASE); }

  MiceRingEntry* entries_;
  int32_t capacity_;
  int32_t packetRoom_;
  int32_t head_ = 0;
  int32_t count_ = 0;
  int32_t published_ = 0;
};

#endif
