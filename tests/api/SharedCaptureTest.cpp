// herdinput's session and herdbridge's Raw Input driver in one process: while the session
// runs, herdbridge's Init joins its capture instead of taking the process's one mouse
// registration, both get every packet, herdbridge's Quit leaves the session its input, and
// once the session stops herdbridge registers for itself at its next poll.
#include <gtest/gtest.h>

#include "MiceShare.h"
#include "RawMiceFixture.h"
#include "RawMiceShare.h"
#include "RawInputDriver.h"

using namespace rawinput;
using namespace rawmicetest;

namespace {

class SharedCaptureTest : public RawMiceTest {
 protected:
  void SetUp() override {
    RawMiceTest::SetUp();
    FARPROC share = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&HerdinputMiceShare));
    rawsim::loadModule(miceShareModule, {{miceShareExport, share}});
    mouse = rawsim::addMouse(usbMouse);
  }

  void TearDown() override {
    if (bridgeRunning) driver.quit();
    if (sessionRunning) closeCaptureWindow();
    RawMiceTest::TearDown();
  }

  // As startMice does: the window, then the mice present.
  void openSession() {
    open();
    sessionRunning = true;
    addPresentMice();
    ASSERT_EQ(round().size(), 1u);
  }

  void initBridge() {
    ASSERT_EQ(driver.init(), 1);
    bridgeRunning = true;
  }

  // herdbridge's events waiting now, as "type:item:value".
  std::vector<std::string> bridgeEvents() {
    std::vector<std::string> events;
    PointerEvent event = {};
    while (driver.pollEvent(&event) == 1) {
      if (event.type == EventDisconnect) continue;
      events.push_back(std::to_string(event.type) + ":" + std::to_string(event.item) + ":" +
                       std::to_string(event.value));
      event = PointerEvent{};
    }
    return events;
  }

  HWND bridgeWindow() const {
    for (const rawsim::WindowRecord& window : rawsim::windows()) {
      if (window.className == "HerdpointRawInputCatcher") return state().captureWindow;
    }
    return nullptr;
  }

  std::vector<Record> watch() {
    watchRegistration();
    return collect();
  }

  HANDLE mouse = nullptr;
  bool sessionRunning = false;
  bool bridgeRunning = false;
};

const std::string motionX5 = std::to_string(EventRelMotion) + ":0:5";
const std::string motionY2 = std::to_string(EventRelMotion) + ":1:2";

TEST_F(SharedCaptureTest, HerdpointJoinsARunningSessionAndBothGetEveryPacket) {
  openSession();
  HWND session = rawsim::registeredTarget();
  initBridge();
  EXPECT_EQ(rawsim::rawInputRegistrations().size(), 1u);
  EXPECT_EQ(rawsim::registeredTarget(), session) << "herdbridge took the registration";

  rawsim::postMouse(mouse, rawsim::relativeMotion(5, 2));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dx, 5);
  EXPECT_EQ(bridgeEvents(), (std::vector<std::string>{motionX5, motionY2}));
  EXPECT_TRUE(watchRegistration() == false) << "the session lost nothing";
}

TEST_F(SharedCaptureTest, HerdpointsQuitLeavesTheSessionItsInput) {
  openSession();
  HWND session = rawsim::registeredTarget();
  initBridge();
  driver.quit();
  bridgeRunning = false;
  EXPECT_EQ(rawsim::registeredTarget(), session);
  rawsim::postMouse(mouse, rawsim::relativeMotion(5, 0));
  std::vector<Record> records = round();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dx, 5);
  EXPECT_TRUE(collect().empty());
}

TEST_F(SharedCaptureTest, WhenTheSessionStopsHerdpointRegistersForItselfAtItsNextPoll) {
  openSession();
  initBridge();
  closeCaptureWindow();
  sessionRunning = false;
  EXPECT_EQ(rawsim::rawInputRegistrationCount(), 0);
  EXPECT_TRUE(bridgeEvents().empty());
  ASSERT_EQ(rawsim::registeredTarget(), bridgeWindow());
  rawsim::postMouse(mouse, rawsim::relativeMotion(5, 0));
  EXPECT_EQ(bridgeEvents(), (std::vector<std::string>{motionX5}));
  driver.quit();
  bridgeRunning = false;
  EXPECT_EQ(rawsim::rawInputRegistrationCount(), 0);
}

// Herdpoint first: it registers as before; a session started later takes the registration,
// and Herdpoint's polls find the session and join it.
TEST_F(SharedCaptureTest, HerdpointStartedFirstJoinsTheSessionThatTookItsRegistration) {
  initBridge();
  EXPECT_EQ(rawsim::registeredTarget(), bridgeWindow());
  openSession();
  EXPECT_NE(rawsim::registeredTarget(), bridgeWindow());
  for (int poll = 0; poll < 64; ++poll) EXPECT_TRUE(bridgeEvents().empty());
  rawsim::postMouse(mouse, rawsim::relativeMotion(5, 0));
  ASSERT_EQ(round().size(), 1u);
  EXPECT_EQ(bridgeEvents(), (std::vector<std::string>{motionX5}));
  driver.quit();
  bridgeRunning = false;
  EXPECT_TRUE(watch().empty()) << "Herdpoint's Quit took nothing from the session";
}

}  // namespace
