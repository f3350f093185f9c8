// The ring's rule when full, on a ring of six entries of which two are kept for records:
// what each packet does to a ring that holds given packets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiceRecords.h"
#include "MiceRing.h"

namespace {

MousePacket motion(int32_t dx) {
  MousePacket packet = {};
  packet.dx = dx;
  return packet;
}

MousePacket press(int32_t dx = 0) {
  MousePacket packet = motion(dx);
  packet.changed = packet.buttons = 1;
  return packet;
}

// The ring as text: one entry per letter, m motion of mouse 0, n of mouse 1, b a button
// packet of mouse 0, r a removal of mouse 0, each packet with its dx.
// Takes every entry out.
std::string describe(MiceRing& ring) {
  std::string text;
  while (ring.count() > 0) {
    const MiceRingEntry& entry = ring.front();
    if (entry.kind == RecordRemoved) {
      text += "r ";
    } else {
      text += (entry.packet.changed != 0 ? "b" : entry.slot == 0 ? "m" : "n") + std::to_string(entry.packet.dx) + " ";
    }
    ring.popFront();
  }
  return text;
}

struct Case {
  const char* name;
  std::vector<MiceRingEntry> held;
  MiceRingEntry pushed;
  RingOutcome outcome;
  const char* after;
};

MiceRingEntry packetOf(int32_t slot, const MousePacket& packet) { return MiceRingEntry{RecordPacket, slot, packet}; }

TEST(MiceRing, WhatAPacketDoesToAFullRing) {
  MiceRingEntry removal = {RecordRemoved, 0, MousePacket{}};
  const Case cases[] = {
      {"room left", {packetOf(0, motion(1))}, packetOf(0, motion(2)), RingOutcome::Queued, "m1 m2 "},
      {"motion merges into the latest packet of its mouse",
       {packetOf(0, motion(1)), packetOf(1, motion(2)), packetOf(0, press(3)), packetOf(1, motion(4))},
       packetOf(0, motion(5)), RingOutcome::Merged, "m1 n2 b8 n4 "},
      {"a press merges the oldest pair of one mouse whose later one is motion",
       {packetOf(0, press(1)), packetOf(1, motion(2)), packetOf(1, motion(3)), packetOf(0, motion(4))},
       packetOf(0, press(5)), RingOutcome::Queued, "b1 n5 m4 b5 "},
      {"motion does not merge across the mouse's removal: it makes room as a press does",
       {packetOf(0, press(1)), packetOf(0, motion(2)), packetOf(1, press(3)), removal},
       packetOf(0, motion(4)), RingOutcome::Queued, "b3 b3 r m4 "},
      {"nothing to merge: the packet is dropped",
       {packetOf(0, press(1)), packetOf(1, motion(2)), packetOf(0, press(3)), packetOf(1, press(4))},
       packetOf(0, press(5)), RingOutcome::Dropped, "b1 n2 b3 b4 "},
  };
  for (const Case& c : cases) {
    MiceRingEntry entries[6];
    MiceRing ring(entries, 6, 2);
    for (const MiceRingEntry& entry : c.held) {
      if (entry.kind == RecordPacket) ring.pushPacket(entry.slot, entry.packet);
      else ring.pushRecord(entry.kind, entry.slot, entry.packet);
    }
    EXPECT_EQ(c.outcome, ring.pushPacket(c.pushed.slot, c.pushed.packet)) << c.name;
    EXPECT_EQ(ring.count(), *ring.publishedCount()) << c.name;
    EXPECT_EQ(c.after, describe(ring)) << c.name;
  }
}

TEST(MiceRing, RecordsTakeTheKeptRoomAndAreRefusedOnlyWhenEveryEntryIsUsed) {
  MiceRingEntry entries[6];
  MiceRing ring(entries, 6, 2);
  for (int32_t dx = 1; dx <= 4; ++dx) ring.pushPacket(0, press(dx));
  EXPECT_EQ(RingOutcome::Dropped, ring.pushPacket(1, press(5))) << "the kept room is not for packets";
  EXPECT_TRUE(ring.pushRecord(RecordRemoved, 0, MousePacket{}));
  EXPECT_TRUE(ring.pushRecord(RecordAdded, 1, MousePacket{}));
  EXPECT_FALSE(ring.pushRecord(RecordRemoved, 1, MousePacket{}));
  EXPECT_TRUE(ring.holds(RecordAdded, 1));
  EXPECT_FALSE(ring.holds(RecordAdded, 0));
  EXPECT_EQ(6, *ring.publishedCount());
  ring.clear();
  EXPECT_EQ(0, *ring.publishedCount());
}

}  // namespace
