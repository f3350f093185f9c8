// Both libraries through their real exports over the simulated bus: the set-up, the
// states and failure tables of init and disconnect, rumble, and the getters.
#include <cmath>
#include <string>
#include <vector>

#include "HandsetDevice.h"
#include "HandsetLibraries.h"
#include "WiimoteProbe.h"
#include "SimBusFixture.h"

namespace {

const std::vector<SimBytes> setupReports = reports22({
    {0x12, 0x00, 0x30},
    {0x11, 0x00},
    {0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07},
    {0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00},
    {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10},
    {0x12, 0x04, 0x33},
    {0x13, 0x04},
    {0x1A, 0x04},
    {0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08},
    {0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64},
    {0x16, 0x04, 0xB0, 0x00, 0x1A, 0x02, 0x63, 0x03},
    {0x16, 0x04, 0xB0, 0x00, 0x33, 0x01, 0x03},
});

class ExportsTest : public SimBusTest, public ::testing::WithParamInterface<HandsetLibrary> {
 protected:
  // Every test leaves its library closed, so that the next starts from there.
  void TearDown() override {
    lib.disconnect(nullptr, nullptr);
    SimBusTest::TearDown();
  }

  // What init sends: a status request to each remote up to its own, then the set-up.
  std::vector<SimBytes> probesAndSetUp() const {
    std::vector<SimBytes> sent(static_cast<std::size_t>(lib.index) + 1, report22({0x15, 0x00}));
    sent.insert(sent.end(), setupReports.begin(), setupReports.end());
    return sent;
  }

  // The remotes the library needs: it drives the last of them.
  SimWiimote& addRemotes() {
    for (int i = 0; i < lib.index; ++i) bus.addRemote();
    return bus.addRemote();
  }

  bool init() { return lib.init(nullptr, nullptr) == JNI_TRUE; }
  bool disconnect() { return lib.disconnect(nullptr, nullptr) == JNI_TRUE; }

  // Reads past the acknowledgements of the camera set-up to the streamed reports.
  void pollPastAnswers() {
    for (int i = 0; i < 6; ++i) lib.x(nullptr, nullptr);
  }

  const HandsetLibrary& lib = GetParam();
};

std::string libraryName(const ::testing::TestParamInfo<HandsetLibrary>& info) { return info.param.name; }

#define HANDSET_LIBRARIES(suite) \
  INSTANTIATE_TEST_SUITE_P(Libraries, suite, ::testing::ValuesIn(handsetLibraries), libraryName)

HANDSET_LIBRARIES(ExportsTest);

TEST_P(ExportsTest, InitAndConnectSendTheWholeSetUp) {
  SimWiimote& remote = addRemotes();
  for (auto start : {lib.init, lib.connect}) {
    bus.clearSentReports();
    EXPECT_EQ(start(nullptr, nullptr), JNI_TRUE);
    EXPECT_EQ(hex(bus.sentReports()), hex(probesAndSetUp()));
    EXPECT_EQ(remote.dataReportId(), 0x33);
    EXPECT_TRUE(remote.continuous());
    EXPECT_TRUE(remote.cameraReady());
  }
}

// Matches that are no remote: the empty slots of an adapter that lists four (a write to one
// fails), and remembered remotes that are switched off (writes go, nothing answers). Each
// letter is one listed match: E an empty slot, O a remote that is off, R a working remote.
struct SilentMatches {
  const char* name;
  const char* listing;
};

TEST_P(ExportsTest, MatchesThatDoNotAnswerArePassedOverAndNotCounted) {
  const SilentMatches layouts[] = {
      {"DolphinBarWithTwoRemotes", "ERER"},
      {"DolphinBarWithTwoRemotesAtTheEnd", "EERR"},
      {"RememberedRemotesSwitchedOff", "OROR"},
      {"BothKinds", "OERR"},
  };
  for (const SilentMatches& layout : layouts) {
    SCOPED_TRACE(layout.name);
    bus.reset();
    std::vector<SimWiimote*> remotes;
    unsigned offBefore = 0;
    for (const char* kind = layout.listing; *kind != '\0'; ++kind) {
      if (*kind == 'R') {
        remotes.push_back(&bus.addRemote());
      } else {
        bus.addDevice(SimHidBus::nintendoVendorId, SimHidBus::wiimoteProductId,
                      *kind == 'E' ? SimFault::EmptySlot : SimFault::None);
        if (*kind == 'O' && remotes.size() <= static_cast<std::size_t>(lib.index)) ++offBefore;
      }
    }
    ASSERT_TRUE(init());
    for (std::size_t i = 0; i < remotes.size(); ++i) {
      EXPECT_EQ(remotes[i]->continuous(), i == static_cast<std::size_t>(lib.index)) << "remote " << i;
    }
    // A failed write ends a slot's probe at once; a remote that is off costs the probe's wait.
    EXPECT_EQ(bus.nowMs() >= offBefore * wiimoteProbeWaitMs, true);
    EXPECT_LT(bus.nowMs(), offBefore * wiimoteProbeWaitMs + 100);
    EXPECT_TRUE(disconnect());
    expectNothingHeld();
  }
}

TEST_P(ExportsTest, EmptySlotsAloneFailInitWithoutWaiting) {
  for (int i = 0; i < 4; ++i) bus.addDevice(SimHidBus::nintendoVendorId, SimHidBus::wiimoteProductId, SimFault::EmptySlot);
  EXPECT_FALSE(init());
  EXPECT_EQ(bus.calls(SimCall::ReadFile), 0u);  // a refused status request needs no answer
  EXPECT_EQ(bus.nowMs(), 0u);
  expectNothingHeld();
  EXPECT_FALSE(disconnect());
}

TEST_P(ExportsTest, WithoutItsRemoteInitFailsAtOnceAndStaysClosed) {
  bus.addDevice(0x046D, 0xC077);
  for (int i = 0; i < lib.index; ++i) bus.addRemote();  // one remote too few
  EXPECT_FALSE(init());
  // Only the status requests of the search; the remotes answer at once.
  EXPECT_EQ(hex(bus.sentReports()), hex(std::vector<SimBytes>(static_cast<std::size_t>(lib.index), report22({0x15, 0x00}))));
  EXPECT_EQ(bus.nowMs(), 0u);
  expectNothingHeld();
  EXPECT_FALSE(disconnect());
}

TEST_P(ExportsTest, DrivesOnlyItsOwnRemote) {
  bus.addRemote();
  bus.addRemote();
  ASSERT_TRUE(init());
  SimWiimote& mine = bus.remote(lib.index);
  SimWiimote& other = bus.remote(1 - lib.index);
  EXPECT_EQ(mine.dataReportId(), 0x33);
  EXPECT_EQ(other.dataReportId(), 0x30);
  EXPECT_FALSE(other.cameraReady());
}

// A Wii Remote Plus (product 0x0330) is driven like the original remote, and both count
// as remotes in listing order: the first library takes the Plus listed first.
TEST_P(ExportsTest, RemotePlusIsCountedBesideTheOriginalInListingOrder) {
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote(SimFault::None, SimHidBus::wiimotePlusProductId);
  bus.addRemote();
  ASSERT_TRUE(init());
  SimWiimote& mine = bus.remote(lib.index);
  SimWiimote& other = bus.remote(1 - lib.index);
  EXPECT_EQ(mine.dataReportId(), 0x33);
  EXPECT_TRUE(mine.cameraReady());
  EXPECT_EQ(other.dataReportId(), 0x30);
}

// On Windows the system holds keyboards and mice, which cannot be opened; listed before the
// remote they are passed over.
TEST_P(ExportsTest, InterfacesThatCannotBeOpenedArePassedOver) {
  bus.addDevice(0x046D, 0xC31C, SimFault::CannotOpen);
  bus.addDevice(0x046D, 0xC077, SimFault::CannotOpen);
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  EXPECT_EQ(remote.dataReportId(), 0x33);
}

struct InitFailure {
  const char* name;
  unsigned failingWrite;  // the WriteFile call of the set-up that fails, after the search's
  bool result;
  std::vector<SimBytes> sentByDisconnect;
};

// A link that was opened stays open after any later failure: disconnect closes it.
TEST_P(ExportsTest, InitFailureTable) {
  const InitFailure failures[] = {
      {"ModeZeroReport", 1, false, {}},
      {"LedReport", 2, false, {}},
      {"CalibrationRead", 3, false, {}},
      {"ProbeWriteDoesNotCount", 4, true, reports22({{0x13, 0x00}, {0x1A, 0x00}, {0x12, 0x00, 0x30}})},
      {"ProbeReadDoesNotCount", 5, true, reports22({{0x13, 0x00}, {0x1A, 0x00}, {0x12, 0x00, 0x30}})},
      {"ReportingModeReport", 6, false, {}},
      {"CameraSetUpDoesNotCount", 7, true, reports22({{0x12, 0x00, 0x30}})},
  };
  for (const InitFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    bus.reset();
    addRemotes();
    bus.failCall(SimCall::WriteFile, failure.failingWrite + static_cast<unsigned>(lib.index) + 1);
    EXPECT_EQ(init(), failure.result);
    bus.clearSentReports();
    EXPECT_TRUE(disconnect());
    EXPECT_EQ(hex(bus.sentReports()), hex(failure.sentByDisconnect));
    expectNothingHeld();
  }
}

TEST_P(ExportsTest, FailedCalibrationLeavesItZero) {
  SimWiimote& remote = addRemotes();
  bus.failCall(SimCall::WriteFile, 3 + static_cast<unsigned>(lib.index) + 1);
  EXPECT_FALSE(init());
  remote.setAccel(0x00, 0x40, 0x00);
  EXPECT_TRUE(std::isnan(lib.x(nullptr, nullptr)));  // the 0x30 reports carry no acceleration
  EXPECT_TRUE(std::isnan(lib.y(nullptr, nullptr)));
  EXPECT_TRUE(disconnect());
}

// Whatever the input buffer last held, the unanswered read ends within the poll limit.
TEST_P(ExportsTest, UnansweredCalibrationReadFailsInitInBoundedTime) {
  addRemotes();
  for (int i = 0; i <= lib.index; ++i) bus.scriptInput(report22({0x20}));  // the search's answers
  for (int i = 0; i < memReadPollLimit + 8; ++i) bus.scriptInput({});
  EXPECT_FALSE(init());
  EXPECT_LE(bus.nowMs(), memReadPollLimit * 50u);
  EXPECT_TRUE(disconnect());
}

TEST_P(ExportsTest, SecondInitWhileReportingClosesReopensAndRepeats) {
  addRemotes();
  ASSERT_TRUE(init());
  bus.clearSentReports();
  std::size_t probes = bus.deviceLog().size();
  EXPECT_TRUE(init());
  EXPECT_EQ(hex(bus.sentReports()), hex(probesAndSetUp()));
  std::vector<std::string> log(bus.deviceLog().begin() + static_cast<long>(probes), bus.deviceLog().end());
  EXPECT_EQ(log.front(), "close " + std::to_string(lib.index));
  EXPECT_EQ(log.back(), "open " + std::to_string(lib.index));
}

TEST_P(ExportsTest, InitWhoseCloseFailsEndsClosed) {
  addRemotes();
  ASSERT_TRUE(init());
  bus.failCall(SimCall::CloseHandle);
  EXPECT_FALSE(init());
  EXPECT_FALSE(disconnect());
}

TEST_P(ExportsTest, DisconnectFromReportingStopsThenCloses) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  bus.clearSentReports();
  EXPECT_TRUE(disconnect());
  expectSent({{0x13, 0x00}, {0x1A, 0x00}, {0x12, 0x00, 0x30}});
  EXPECT_FALSE(remote.continuous());
  expectNothingHeld();
  EXPECT_FALSE(disconnect());
}

TEST_P(ExportsTest, DisconnectWhoseReleaseFailsReportsFalseAndCloses) {
  addRemotes();
  ASSERT_TRUE(init());
  bus.failCall(SimCall::CloseHandle);
  EXPECT_FALSE(disconnect());
  EXPECT_FALSE(disconnect());
}

TEST_P(ExportsTest, VibrateSendsOnlyChanges) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  bus.clearSentReports();
  EXPECT_TRUE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  EXPECT_TRUE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  EXPECT_TRUE(remote.rumble());
  EXPECT_TRUE(lib.vibrate(nullptr, nullptr, JNI_FALSE));
  expectSent({{0x11, 0x01}, {0x11, 0x00}});
  EXPECT_FALSE(remote.rumble());
}

TEST_P(ExportsTest, RumbleLeftOnStaysOnThroughDisconnect) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  ASSERT_TRUE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  bus.clearSentReports();
  EXPECT_TRUE(disconnect());
  expectSent({{0x13, 0x01}, {0x1A, 0x01}, {0x12, 0x01, 0x30}});
  EXPECT_TRUE(remote.rumble());
}

TEST_P(ExportsTest, FailedVibrateKeepsTheNewValueForLaterReports) {
  addRemotes();
  ASSERT_TRUE(init());
  bus.failCall(SimCall::WriteFile);
  EXPECT_FALSE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  bus.clearSentReports();
  EXPECT_TRUE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  EXPECT_TRUE(bus.sentReports().empty());
  EXPECT_TRUE(disconnect());
  EXPECT_EQ(bus.sentReports().back()[1], 0x01);
}

TEST_P(ExportsTest, ButtonsChangeOnlyWhenAReportIsPolled) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.setButtons(WiiButtonA | WiiButtonTwo | WiiButtonLeft);
  EXPECT_FALSE(lib.a(nullptr, nullptr));
  lib.x(nullptr, nullptr);
  struct {
    HandsetLibrary::Flag getter;
    bool pressed;
  } expected[] = {{lib.a, true},      {lib.b, false},     {lib.up, false},   {lib.down, false},
                  {lib.left, true},   {lib.right, false}, {lib.one, false},  {lib.two, true},
                  {lib.minus, false}, {lib.plus, false},  {lib.home, false}};
  for (const auto& button : expected) EXPECT_EQ(button.getter(nullptr, nullptr), button.pressed);
}

TEST_P(ExportsTest, ThreeAxesFromThreeSuccessiveReports) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.setAccel(0x9A, 0x9A, 0x9A);
  EXPECT_EQ(lib.x(nullptr, nullptr), 1.0f);
  remote.setAccel(0x80, 0x66, 0x80);
  EXPECT_EQ(lib.y(nullptr, nullptr), -1.0f);
  remote.setAccel(0x66, 0x66, 0x8D);
  EXPECT_EQ(lib.z(nullptr, nullptr), 0.5f);
}

TEST_P(ExportsTest, DotGettersReadThePollOfIr1x) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.setDot(0, 512, 384, 5);
  remote.setDot(1, 256, 192, 12);
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.5f);
  remote.setDot(0, 0, 0, 0);  // not read: only ir1x polls
  EXPECT_EQ(lib.ir1y(nullptr, nullptr), 0.5f);
  EXPECT_EQ(lib.ir1s(nullptr, nullptr), 5);
  EXPECT_EQ(lib.ir2x(nullptr, nullptr), 0.25f);
  EXPECT_EQ(lib.ir2y(nullptr, nullptr), 0.25f);
  EXPECT_EQ(lib.ir2s(nullptr, nullptr), 12);
}

TEST_P(ExportsTest, AbsentFirstDotHasSizeFifteenAndNoPosition) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.hideDot(0);
  remote.setDot(1, 512, 384, 2);
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1y(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1s(nullptr, nullptr), 15);
  EXPECT_EQ(lib.ir2x(nullptr, nullptr), 0.5f);
}

TEST_P(ExportsTest, FailedCameraSetUpGivesNoDotPositions) {
  SimWiimote& remote = addRemotes();
  bus.failCall(SimCall::WriteFile, 9);  // the camera's first register write
  ASSERT_TRUE(init());
  remote.setDot(0, 512, 384, 5);
  pollPastAnswers();
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1y(nullptr, nullptr), 0.0f);
}

TEST_P(ExportsTest, AfterDisconnectTheLastValuesStayButDotsAreGone) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.setButtons(WiiButtonHome);
  remote.setAccel(0x9A, 0x66, 0x80);
  remote.setDot(0, 512, 384, 5);
  ASSERT_EQ(lib.ir1x(nullptr, nullptr), 0.5f);
  ASSERT_TRUE(disconnect());
  std::uint64_t then = bus.nowMs();
  EXPECT_EQ(lib.x(nullptr, nullptr), 1.0f);
  EXPECT_EQ(lib.y(nullptr, nullptr), -1.0f);
  EXPECT_EQ(lib.z(nullptr, nullptr), 0.0f);
  EXPECT_TRUE(lib.home(nullptr, nullptr));
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1s(nullptr, nullptr), 5);
  EXPECT_EQ(bus.nowMs(), then);  // a closed link returns at once
}

TEST_P(ExportsTest, PluggedExtensionSwitchesReportingToReport37) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.plugExtension();
  pollPastAnswers();
  EXPECT_EQ(remote.dataReportId(), 0x37);
  EXPECT_TRUE(remote.streaming());
  remote.setDot(0, 256, 192, 1);
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.25f);
}

TEST_P(ExportsTest, UnpluggedRemoteKeepsTheLastValues) {
  SimWiimote& remote = addRemotes();
  ASSERT_TRUE(init());
  pollPastAnswers();
  remote.setAccel(0x9A, 0x80, 0x80);
  ASSERT_EQ(lib.x(nullptr, nullptr), 1.0f);
  bus.unplug(remote);
  // Every read and write now fails at once: nothing is in flight, so nothing is waited for.
  std::uint64_t then = bus.nowMs();
  unsigned cancelsBefore = bus.calls(SimCall::CancelIo);
  EXPECT_EQ(lib.x(nullptr, nullptr), 1.0f);
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
  EXPECT_FALSE(lib.vibrate(nullptr, nullptr, JNI_TRUE));
  EXPECT_TRUE(disconnect());
  EXPECT_EQ(bus.nowMs() - then, 0u);
  EXPECT_EQ(bus.calls(SimCall::CancelIo), cancelsBefore);
}

// Until a report carrying acceleration has come after init, the axes have no value (NaN), not
// the calibration applied to bytes no report carried (about -4.9 g), nor a value of the
// connection before.
TEST_P(ExportsTest, AxesHaveNoValueUntilTheFirstDataReportAfterInit) {
  SimWiimote& remote = addRemotes();
  remote.setAccel(0x9A, 0x80, 0x80);
  for (int session = 0; session < 2; ++session) {
    ASSERT_TRUE(init());
    bus.holdInput(true);
    EXPECT_TRUE(std::isnan(lib.x(nullptr, nullptr))) << "session " << session;
    EXPECT_TRUE(std::isnan(lib.y(nullptr, nullptr)));
    EXPECT_TRUE(std::isnan(lib.z(nullptr, nullptr)));
    bus.holdInput(false);
    EXPECT_EQ(lib.x(nullptr, nullptr), 1.0f);
  }
}

// The destructor, which runs when a library unloads, disconnects.
TEST(DeviceLifetime, DestroyingAReportingDeviceStopsTheRemoteAndCloses) {
  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  SimWiimote& remote = bus.addRemote();
  {
    HandsetDevice device;
    ASSERT_TRUE(device.connect(0));
    ASSERT_TRUE(device.startReporting());
    bus.clearSentReports();
  }
  EXPECT_EQ(hex(bus.sentReports()), hex(reports22({{0x13, 0x00}, {0x1A, 0x00}, {0x12, 0x00, 0x30}})));
  EXPECT_FALSE(remote.continuous());
  EXPECT_EQ(bus.outstanding(), SimResources{});
  EXPECT_TRUE(bus.misuse().empty());
}

TEST(DeviceLifetime, ConstructionDoesNoIo) {
  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  { HandsetDevice device; }
  EXPECT_EQ(bus.totalCalls(), 0u);
}

}  // namespace
