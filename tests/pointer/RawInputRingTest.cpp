// The event ring: 1024 slots, at most 1023 events, the oldest dropped when full.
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
