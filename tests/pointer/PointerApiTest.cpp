// Driver selection and the two states of the upper layer, over three fake drivers.
#include <gtest/gtest.h>

#include "FakeDrivers.h"
#include "FreshProcess.h"
#include "PointerApi.h"

namespace {

class PointerApi : public ::testing::Test {
 protected:
  void SetUp() override {
    pointerQuit();
    resetFakeDrivers();
  }
  void TearDown() override { pointerQuit(); }

  void setInitResults(int32_t first, int32_t second, int32_t third) {
    fakeDrivers[0].initResult = first;
    fakeDrivers[1].initResult = second;
    fakeDrivers[2].initResult = third;
  }
  int selectedIndex() const {
    for (int i = 0; i < fakeDriverCount; ++i) {
      if (activeDriver == &fakeDriverRecords[i]) return i;
    }
    return -1;
  }
};

struct SelectionCase {
  const char* name;
  int32_t results[3];
  int32_t expectedResult;
  int expectedSelection;  // -1: none
  int driversTried;
};

class DriverSelection : public PointerApi,
                        public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(DriverSelection, WalksTheTableUntilADriverFindsADevice) {
  const SelectionCase& c = GetParam();
  setInitResults(c.results[0], c.results[1], c.results[2]);

  EXPECT_EQ(pointerInit(), c.expectedResult);
  EXPECT_EQ(selectedIndex(), c.expectedSelection);
  for (int i = 0; i < fakeDriverCount; ++i) {
    EXPECT_EQ(fakeDrivers[i].inits, i < c.driversTried ? 1 : 0) << "driver " << i;
    EXPECT_EQ(fakeDrivers[i].quits, 0) << "driver " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriverSelection,
    ::testing::Values(SelectionCase{"NoneFindsAnything", {0, 0, 0}, 0, -1, 3},
                      SelectionCase{"AllBelowZero", {-5, -2, -9}, -1, -1, 3},
                      SelectionCase{"LargestFailureWins", {-5, 0, -9}, 0, -1, 3},
                      SelectionCase{"FirstFinds", {2, 5, 1}, 2, 0, 1},
                      SelectionCase{"SecondFinds", {-1, 3, 7}, 3, 1, 2},
                      SelectionCase{"LastFinds", {0, -4, 1}, 1, 2, 3}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(PointerApi, SecondInitReturnsMinusOneAndRunsNoDriver) {
  setInitResults(0, 2, 0);
  ASSERT_EQ(pointerInit(), 2);

  EXPECT_EQ(pointerInit(), -1);
  EXPECT_EQ(selectedIndex(), 1);
  EXPECT_EQ(fakeDrivers[0].inits, 1);
  EXPECT_EQ(fakeDrivers[1].inits, 1);
}

TEST_F(PointerApi, InitThatSelectsNothingMayBeRepeated) {
  ASSERT_EQ(pointerInit(), 0);
  EXPECT_EQ(pointerDeviceName(0), nullptr);
  PointerEvent event;
  EXPECT_FALSE(pointerPollEvent(event));

  fakeDrivers[2].initResult = 1;
  EXPECT_EQ(pointerInit(), 1);
  EXPECT_EQ(selectedIndex(), 2);
}

TEST_F(PointerApi, QuitCallsOnlyTheSelectedDriverAndOnlyOnce) {
  setInitResults(0, 4, 0);
  ASSERT_EQ(pointerInit(), 4);

  pointerQuit();
  pointerQuit();
  EXPECT_EQ(fakeDrivers[0].quits, 0);
  EXPECT_EQ(fakeDrivers[1].quits, 1);
  EXPECT_EQ(fakeDrivers[2].quits, 0);
  EXPECT_EQ(activeDriver, nullptr);
}

TEST_F(PointerApi, QuitWithoutInitDoesNothing) {
  pointerQuit();
  for (const FakeDriverState& state : fakeDrivers) EXPECT_EQ(state.quits, 0);
}

TEST_F(PointerApi, InitAfterQuitRunsTheDriverAgain) {
  setInitResults(3, 0, 0);
  ASSERT_EQ(pointerInit(), 3);
  pointerQuit();

  EXPECT_EQ(pointerInit(), 3);
  EXPECT_EQ(fakeDrivers[0].inits, 2);
}

TEST_F(PointerApi, DeviceNamePassesTheIndexOnAsUnsigned) {
  fakeDrivers[0].initResult = 2;
  fakeDrivers[0].names = {"first", "second"};
  ASSERT_EQ(pointerInit(), 2);

  EXPECT_STREQ(pointerDeviceName(1), "second");
  EXPECT_EQ(pointerDeviceName(2), nullptr);
  EXPECT_EQ(pointerDeviceName(-1), nullptr);
  EXPECT_EQ(fakeDrivers[0].askedNames, (std::vector<uint32_t>{1, 2, 0xFFFFFFFFu}));
}

TEST_F(PointerApi, WithoutADriverThereIsNoNameAndNoEvent) {
  fakeDrivers[0].initResult = 1;
  fakeDrivers[0].names = {"mouse"};
  fakeDrivers[0].events.push_back(PointerEvent{1, 0, 0, 5, 0, 0});
  ASSERT_EQ(pointerInit(), 1);
  pointerQuit();

  EXPECT_EQ(pointerDeviceName(0), nullptr);
  PointerEvent event;
  EXPECT_FALSE(pointerPollEvent(event));
  EXPECT_TRUE(fakeDrivers[0].askedNames.empty());
  EXPECT_EQ(fakeDrivers[0].polls, 0);
}

TEST_F(PointerApi, TheDriverReceivesAClearedEvent) {
  fakeDrivers[0].initResult = 1;
  fakeDrivers[0].events.push_back(PointerEvent{EventDisconnect, 0, -1, 0, 0, 0});
  ASSERT_EQ(pointerInit(), 1);

  PointerEvent event{7, 7, 7, 7, 7, 7};
  ASSERT_TRUE(pointerPollEvent(event));
  const PointerEvent& handedIn = fakeDrivers[0].eventsHandedIn.at(0);
  EXPECT_EQ(handedIn.type, 0);
  EXPECT_EQ(handedIn.maxval, 0);
  EXPECT_EQ(event.type, EventDisconnect);
  EXPECT_EQ(event.item, 0);
  EXPECT_EQ(event.value, 0);
  EXPECT_EQ(event.minval, 0);
  EXPECT_EQ(event.maxval, 0);
}

TEST_F(PointerApi, PeekHandsOutTheNextEventAndLeavesItQueued) {
  fakeDrivers[0].initResult = 1;
  fakeDrivers[0].events.push_back(PointerEvent{EventDisconnect, 0, -1, 0, 0, 0});
  PointerEvent event{7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(pointerPeekEvent(event));  // no driver selected: none is asked
  ASSERT_EQ(pointerInit(), 1);

  // The fields the driver leaves unset are cleared, as for a poll.
  auto fields = [](const PointerEvent& e) {
    return std::vector<int32_t>{e.type, e.device, e.item, e.value, e.minval, e.maxval};
  };
  const std::vector<int32_t> disconnect = {EventDisconnect, 0, 0, 0, 0, 0};
  ASSERT_TRUE(pointerPeekEvent(event));
  EXPECT_EQ(fields(event), disconnect);
  EXPECT_EQ(fakeDrivers[0].events.size(), 1u);
  event = PointerEvent{7, 7, 7, 7, 7, 7};
  ASSERT_TRUE(pointerPollEvent(event));
  EXPECT_EQ(fields(event), disconnect);
  EXPECT_FALSE(pointerPeekEvent(event));
  EXPECT_EQ(fakeDrivers[0].peeks, 2);
}

// activeDriver is none when the library is loaded: only a fresh process shows that.
TEST(PointerApiFreshProcess, NoDriverIsSelectedWhenLoaded) {
  expectInFreshProcess([] {
    FreshChecks checks;
    fakeDrivers[0].initResult = 1;
    fakeDrivers[0].names = {"mouse"};
    checks.expect(activeDriver == nullptr, "no driver selected");
    checks.expect(pointerDeviceName(0) == nullptr, "no name");
    PointerEvent event;
    checks.expect(!pointerPollEvent(event), "no event");
    checks.expect(fakeDrivers[0].polls == 0, "no driver polled");
    return checks.failures();
  });
}

}  // namespace
