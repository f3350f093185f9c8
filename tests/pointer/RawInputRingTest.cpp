// The event ring: 1024 slots, at most 1023 events; when full, the oldest motion event goes, and
// a button, wheel or unplug event only when nothing else is queued.
#include "RawInputFixture.h"

namespace {

using EventRing = RawInputTest;

TEST_F(EventRing, QueueingTenTwentyFiveLosesExactlyTheTwoOldest) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  for (int i = 1; i <= 1025; ++i) rawsim::postMouse(mice[0], rawsim::relativeMotion(i, 0));

  std::vector<PointerEvent> events = pollTimes(1023);
  ASSERT_EQ(events.size(), 1023u);
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(events[i], relMotion(0, 0, i + 3)) << "poll " << i;
  PointerEvent event;
  EXPECT_FALSE(pointerPollEvent(event));
}

// A flood of two mice past the ring's bound, a press, a wheel step and a release in it: the
// room is made by dropping motion, oldest first, so the press, the step and the release all
// come out, in order, between the motion that is left.
TEST_F(EventRing, AFullRingDropsMotionBeforeAButtonOrAWheelStep) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  std::vector<PointerEvent> expected = {button(0, 0, 1)};
  rawsim::postMouse(mice[0], rawsim::buttons(0x0001));
  for (int i = 1; i <= 1500; ++i) {
    rawsim::postMouse(mice[i % 2], rawsim::relativeMotion(i, 0));
    if (i > 580) expected.push_back(relMotion(i % 2, 0, i));  // 1603 events in all: 580 go
  }
  rawsim::postMouse(mice[1], rawsim::buttons(0x0400, 120));
  rawsim::postMouse(mice[0], rawsim::buttons(0x0002));
  expected.push_back(scroll(1, 1));
  expected.push_back(button(0, 0, 0));
  for (int i = 1501; i <= 1600; ++i) {
    rawsim::postMouse(mice[i % 2], rawsim::relativeMotion(i, 0));
    expected.push_back(relMotion(i % 2, 0, i));
  }

  EXPECT_EQ(drain(), expected);
}

// Absolute positions make room as relative motion does.
TEST_F(EventRing, AbsoluteMotionMakesRoomToo) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::buttons(0x0004));
  RAWMOUSE position = rawsim::relativeMotion(0, 0);
  position.usFlags = MOUSE_MOVE_ABSOLUTE;
  for (int i = 0; i < 600; ++i) {
    position.lLastX = i;
    position.lLastY = -i;
    rawsim::postMouse(mice[0], position);
  }
  rawsim::postMouse(mice[0], rawsim::buttons(0x0008));

  std::vector<PointerEvent> events = drain();
  ASSERT_EQ(events.size(), 1023u);
  EXPECT_EQ(events.front(), button(0, 1, 1));
  EXPECT_EQ(events[1], absMotion(0, 1, -89));  // 1202 events: 179 go, the oldest motion first
  EXPECT_EQ(events[events.size() - 2], absMotion(0, 1, -599));
  EXPECT_EQ(events.back(), button(0, 1, 0));
}

// With nothing but buttons and wheel steps queued the oldest of them goes, and motion that
// comes to the full ring is dropped itself.
TEST_F(EventRing, WithoutMotionQueuedTheOldestGoes) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  for (int i = 0; i < 1023; ++i) rawsim::postMouse(mice[0], rawsim::buttons(i % 2 == 0 ? 0x0001 : 0x0002));
  rawsim::postMouse(mice[0], rawsim::relativeMotion(4, 0));
  rawsim::postMouse(mice[0], rawsim::buttons(0x0400, static_cast<USHORT>(-120)));

  std::vector<PointerEvent> events = drain();
  ASSERT_EQ(events.size(), 1023u);
  EXPECT_EQ(events.front(), button(0, 0, 0));  // the first press went
  EXPECT_EQ(events[events.size() - 2], button(0, 0, 1));
  EXPECT_EQ(events.back(), scroll(0, -1));
}

TEST_F(EventRing, HoldsTenTwentyThreeWithoutLoss) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  for (int i = 1; i <= 1023; ++i) rawsim::postMouse(mice[0], rawsim::relativeMotion(i, 0));

  std::vector<PointerEvent> events = drain();
  ASSERT_EQ(events.size(), 1023u);
  EXPECT_EQ(events.front(), relMotion(0, 0, 1));
  EXPECT_EQ(events.back(), relMotion(0, 0, 1023));
}

TEST_F(EventRing, WrapsAroundAcrossManyRounds) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  int next = 1;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 700; ++i) rawsim::postMouse(mice[0], rawsim::relativeMotion(next + i, 0));
    std::vector<PointerEvent> events = drain();
    ASSERT_EQ(events.size(), 700u) << "round " << round;
    for (int i = 0; i < 700; ++i) ASSERT_EQ(events[i].value, next + i);
    next += 700;
  }
}

TEST_F(EventRing, IsEmptiedByTheNextInit) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[0], rawsim::relativeMotion(2, 0));
  PointerEvent event;
  ASSERT_TRUE(pointerPollEvent(event));  // the second is now queued
  pointerQuit();

  ASSERT_EQ(pointerInit(), 1);
  EXPECT_TRUE(drain().empty());
}

TEST_F(EventRing, EveryHoldOfTheLockIsReleased) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::buttons(0x03FF));
  drain();
  EXPECT_EQ(rawsim::criticalSectionHolds(), 0);
  EXPECT_GT(rawsim::callCount("EnterCriticalSection"), 10);
  EXPECT_EQ(rawsim::callCount("EnterCriticalSection"), rawsim::callCount("LeaveCriticalSection"));
}

}  // namespace
