// The unplug probe: one slot per poll that finds no event, round robin, each unplug reported
// once.
#include "FreshProcess.h"
#include "RawInputFixture.h"

namespace {

using UnplugProbe = RawInputTest;

// The slot indices of the probes made so far.
std::vector<int> probedSlots(const std::vector<HANDLE>& mice) {
  std::vector<int> slots;
  for (HANDLE probed : rawsim::probedDevices()) {
    int slot = -1;
    for (size_t i = 0; i < mice.size(); ++i) {
      if (mice[i] == probed) slot = static_cast<int>(i);
    }
    slots.push_back(slot);
  }
  return slots;
}

TEST(UnplugProbeFreshProcess, TheFirstProbeAfterLoadingExaminesSlotOne) {
  expectInFreshProcess([] {
    FreshChecks checks;
    rawsim::reset();
    std::vector<HANDLE> mice = {rawsim::addMouse(hidMouseName(0)),
                                rawsim::addMouse(hidMouseName(1))};
    checks.expect(pointerInit() == 2, "two mice");
    PointerEvent event;
    for (int i = 0; i < 4; ++i) checks.expect(!pointerPollEvent(event), "no event");
    checks.expect(probedSlots(mice) == std::vector<int>({1, 0, 1, 0}), "probes 1, 0, 1, 0");
    pointerQuit();
    return checks.failures();
  });
}

TEST_F(UnplugProbe, VisitsTheSlotsRoundRobinOnePerEmptyPoll) {
  std::vector<HANDLE> mice = addMice(3);
  ASSERT_EQ(pointerInit(), 3);
  rawsim::clearCalls();

  EXPECT_TRUE(pollTimes(6).empty());
  std::vector<int> slots = probedSlots(mice);
  ASSERT_EQ(slots.size(), 6u);
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], (slots[i - 1] + 1) % 3);
}

TEST_F(UnplugProbe, APollThatFindsAnEventProbesNothing) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(1, 1));
  rawsim::clearCalls();

  EXPECT_EQ(pollTimes(2).size(), 2u);
  EXPECT_TRUE(rawsim::probedDevices().empty());
}

TEST_F(UnplugProbe, ReportsAnUnpluggedMouseOnceWithinAsManyPollsAsThereAreMice) {
  std::vector<HANDLE> mice = addMice(3);
  rawsim::setDeviceDescription(
      "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000", "Middle mouse");
  ASSERT_EQ(pointerInit(), 3);
  rawsim::unplug(mice[1]);

  EXPECT_EQ(pollTimes(3), std::vector<PointerEvent>{disconnect(1)});
  EXPECT_TRUE(pollTimes(9).empty());
  EXPECT_STREQ(pointerDeviceName(1), "Middle mouse");
  EXPECT_NE(pointerDeviceName(2), nullptr);
}

TEST_F(UnplugProbe, AGoneSlotIsNotQueriedAgain) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  rawsim::unplug(mice[0]);
  ASSERT_EQ(pollTimes(2).size(), 1u);
  rawsim::clearCalls();

  pollTimes(4);
  EXPECT_EQ(probedSlots(mice), std::vector<int>({1, 1}));
}

TEST_F(UnplugProbe, TheOnlyMouseUnpluggedIsReportedAtTheNextEmptyPoll) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::unplug(mice[0]);
  EXPECT_EQ(pollTimes(1), std::vector<PointerEvent>{disconnect(0)});
  EXPECT_TRUE(pollTimes(3).empty());
}

TEST_F(UnplugProbe, AFailedQueryCountsAsGone) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::failCalls("GetRawInputDeviceInfoA");
  EXPECT_EQ(pollTimes(1), std::vector<PointerEvent>{disconnect(0)});
}

TEST_F(UnplugProbe, AnUnpluggedMouseIsBackAfterQuitAndInitWhenPresent) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  rawsim::unplug(mice[0]);
  ASSERT_EQ(pollTimes(2).size(), 1u);
  pointerQuit();

  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[1], rawsim::relativeMotion(4, 0));
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(0, 0, 4)});
}

}  // namespace
