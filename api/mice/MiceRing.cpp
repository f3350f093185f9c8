#include "MiceRing.h"

#include "MiceRecords.h"

namespace {

bool motionOnly(const MousePacket& packet) {
  return packet.changed == 0 && (packet.flags & (PacketAbsoluteX | PacketAbsoluteY)) == 0;
}

// Motion and wheels add up; the merged packet takes the later time.
void addMotion(MousePacket& into, const MousePacket& later) {
  into.dx += later.dx;
  into.dy += later.dy;
  into.wheel += later.wheel;
  into.horizontalWheel += later.horizontalWheel;
  into.flags |= later.flags;
  into.timeNanos = later.timeNanos;
}

}  // namespace

void MiceRing::clear() {
  head_ = count_ = 0;
  publish();
}

void MiceRing::push(int32_t kind, int32_t slot, const MousePacket& packet) {
  MiceRingEntry& entry = at(count_++);
  entry.kind = kind;
  entry.slot = slot;
  entry.packet = packet;
  publish();
}

bool MiceRing::pushRecord(int32_t kind, int32_t slot, const MousePacket& packet) {
  if (count_ >= capacity_) return false;
  push(kind, slot, packet);
  return true;
}

RingOutcome MiceRing::pushPacket(int32_t slot, const MousePacket& packet) {
  if (count_ >= packetRoom_ && mergeIntoLatest(slot, packet)) return RingOutcome::Merged;
  if (count_ >= packetRoom_ && !compactOnce()) return RingOutcome::Dropped;
  push(RecordPacket, slot, packet);
  return RingOutcome::Queued;
}

void MiceRing::popFront() {
  head_ = (head_ + 1) % capacity_;
  --count_;
  publish();
}

bool MiceRing::holds(int32_t kind, int32_t slot) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (at(i).slot == slot && at(i).kind == kind) return true;
  }
  return false;
}

bool MiceRing::mergeIntoLatest(int32_t slot, const MousePacket& packet) {
  if (!motionOnly(packet)) return false;
  for (int32_t i = count_ - 1; i >= 0; --i) {
    MiceRingEntry& entry = at(i);
    if (entry.slot != slot) continue;
    if (entry.kind != RecordPacket) return false;
    addMotion(entry.packet, packet);
    return true;
  }
  return false;
}

// Merges the oldest pair of neighbouring packets of one mouse whose later one is motion alone
// into the earlier: nothing but the time of a motion is lost.
bool MiceRing::compactOnce() {
  for (int32_t i = 0; i + 1 < count_; ++i) {
    MiceRingEntry& earlier = at(i);
    const MiceRingEntry& later = at(i + 1);
    if (earlier.kind != RecordPacket || later.kind != RecordPacket || earlier.slot != later.slot) continue;
    if (!motionOnly(later.packet)) continue;
    addMotion(earlier.packet, later.packet);
    for (int32_t j = i + 1; j + 1 < count_; ++j) at(j) = at(j + 1);
    --count_;
    publish();
    return true;
  }
  return false;
}
