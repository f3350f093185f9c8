// The Windows session beside other users of the process's one mouse raw-input registration,
// over the simulated table: a game's raw mouse motion (as GLFW registers it: its window, no
// flags; removed with RIDEV_REMOVE and no window), herdbridge's window, a removal by anyone.
#include "RawMiceFixture.h"

using namespace rawinput;
using namespace rawmicetest;

namespace {

class RawMiceRegistrationTest : public RawMiceTest {
 protected:
  void SetUp() override {
    RawMiceTest::SetUp();
    open();
    mouse = rawsim::addMouse(usbMouse);
    std::vector<Record> added = round();
    ASSERT_EQ(added.size(), 1u);
    id = added[0].mouse;
  }

  void TearDown() override {
    closeCaptureWindow();
    if (other != nullptr) rawsim::closeOtherWindow(other);
    RawMiceTest::TearDown();
  }

  // The capture thread's look while no input comes, then a collection.
  std::vector<Record> watch() {
    watchRegistration();
    return collect();
  }

  bool ours() const {
    std::vector<RAWINPUTDEVICE> table = rawsim::rawInputRegistrations();
    return table.size() == 1 && table[0].hwndTarget != nullptr && table[0].hwndTarget != other &&
           table[0].dwFlags == static_cast<DWORD>(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY);
  }

  static void registerMice(DWORD flags, HWND target) {
    RAWINPUTDEVICE mice = {1, 2, flags, target};
    ASSERT_TRUE(bound.RegisterRawInputDevices(&mice, 1, sizeof mice));
  }

  static void removeMice() { registerMice(RIDEV_REMOVE, nullptr); }

  HANDLE mouse = nullptr;
  HWND other = nullptr;
  int32_t id = -1;
};

TEST_F(RawMiceRegistrationTest, WhileTheRegistrationIsOursTheWatchReportsNothing) {
  EXPECT_TRUE(watch().empty());
  EXPECT_TRUE(ours());
}

TEST_F(RawMiceRegistrationTest, AnotherPartysRegistrationIsReportedOnceAndLeftToIt) {
  struct Case {
    const char* who;
    DWORD flags;
    bool ownWindow;
  } cases[] = {
      {"a game's raw mouse motion for its window", 0, true},
      {"herdbridge's capture window in the background", RIDEV_INPUTSINK, true},
      {"a registration that follows the focus", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    if (other == nullptr) other = rawsim::openOtherWindow();
    registerMice(c.flags, c.ownWindow ? other : nullptr);
    rawsim::postMouse(mouse, rawsim::relativeMotion(5, 0));  // goes to the other party
    std::vector<Record> lost = watch();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].kind, RecordCapture);
    EXPECT_EQ(lost[0].mouse, -1);
    EXPECT_EQ(lost[0].captureHeld, 0);
    EXPECT_TRUE(watch().empty());  // said once
    EXPECT_FALSE(ours());          // not taken back
    EXPECT_TRUE(round().empty());
    // The other party is done: the registration is nobody's, and the session takes it again.
    removeMice();
    std::vector<Record> regained = watch();
    ASSERT_EQ(regained.size(), 1u);
    EXPECT_EQ(regained[0].kind, RecordCapture);
    EXPECT_EQ(regained[0].captureHeld, 1);
    EXPECT_TRUE(ours());
    rawsim::postMouse(mouse, rawsim::relativeMotion(0, 3));
    std::vector<Record> input = round();
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].mouse, id);
    EXPECT_EQ(input[0].dy, 3);
  }
}

// A removal by anyone silences every party; the session registers again at its next look,
// and catches up on the mice that came and went meanwhile, whose changes went to nobody.
TEST_F(RawMiceRegistrationTest, ARemovalIsUndoneAndTheMiceMissedMeanwhileAreCaughtUpOn) {
  removeMice();
  rawsim::unplug(mouse);
  HANDLE late = rawsim::addMouse(otherMouse);
  EXPECT_EQ(rawsim::pendingMessageCount(), 0);  // no window was told
  std::vector<Record> records = watch();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, RecordRemoved);
  EXPECT_EQ(records[0].mouse, id);
  EXPECT_EQ(records[1].kind, RecordAdded);
  EXPECT_STREQ(rawMousePath(records[1].mouse), otherMouse);
  EXPECT_TRUE(ours());
  rawsim::postMouse(late, rawsim::buttons(0x0001));
  std::vector<Record> input = round();
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(input[0].mouse, records[1].mouse);
}

TEST_F(RawMiceRegistrationTest, ClosingWhileAnotherPartyHoldsTheRegistrationLeavesItsRegistration) {
  other = rawsim::openOtherWindow();
  registerMice(0, other);
  ASSERT_EQ(watch().size(), 1u);
  closeCaptureWindow();
  ASSERT_EQ(rawsim::rawInputRegistrations().size(), 1u);
  EXPECT_EQ(rawsim::registeredTarget(), other);
  removeMice();
}

TEST_F(RawMiceRegistrationTest, ATableThatCannotBeReadChangesNothing) {
  rawsim::failCalls("GetRegisteredRawInputDevices");
  removeMice();
  EXPECT_TRUE(watch().empty());
  EXPECT_EQ(rawsim::rawInputRegistrationCount(), 0);
}

}  // namespace
