// Extensions through the core over the simulated remote: each kind identified and decoded,
// a MotionPlus found by the core's own look (the remote tells nothing) and switched on alone
// or passing a Nunchuk or Classic Controller through, and the battery from status reports.
#include "RemoteCoreFixture.h"

namespace {

// Runs the core against one simulated remote and checks the record left by the last read. The
// tests share a rhythm: read until set-up is done, change the simulated hardware, move the clock
// on where a periodic look or status request has to fall due, then read enough reports for the
// core to react. Two case tables feed the parameterised tests, and counts of memory reads and
// writes show that the core did its work once and not again.
struct PlugCase {
  const char* name;
  SimExtensionKind plugged;
  RemoteExtensionKind seen;
};

class RemoteExtensionTest : public RemoteCoreTest, public ::testing::WithParamInterface<PlugCase> {};

TEST_P(RemoteExtensionTest, IdentifiedAndDecodedInTheExtensionsMode) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  // Set-up finishes first, so the extension is met as a change on a running remote and not as
  // something present at open.
  readReports(handle, 20);
  remote.plugExtension(GetParam().plugged);
  // Inputs of both kinds are set whatever is plugged in; the branches below check only those of
  // the kind seen.
  remote.setNunchukStick(0xE0, 0x80);
  remote.setNunchukButtons(WiiNunchukZ);
  remote.setClassicSticks(63, 32, 16, 0);
  remote.setClassicButtons(WiiClassicA | WiiClassicUp);
  readReports(handle, 40);
  EXPECT_EQ(record.extension, GetParam().seen);
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIrExtension);
  // The extension's bytes share the report with the dots, so the camera has to be in basic mode,
  // which gives dots without sizes.
  EXPECT_EQ(remote.cameraMode(), WiiCameraModeBasic);
  ASSERT_NE(record.flags & RemoteHasExtensionData, 0u);
  if (GetParam().seen == RemoteExtensionNunchuk) {
    EXPECT_NEAR(record.leftStick[0], 1.0f, 0.05f);
    EXPECT_NEAR(record.leftStick[1], 0.0f, 0.05f);
    EXPECT_EQ(record.extensionButtons, static_cast<std::uint32_t>(WiiNunchukZ));
    EXPECT_FALSE(std::isnan(record.nunchukAcceleration[2]));
  } else {
    // The left stick is centred on 32, so its highest value 63 gives (63 - 32) / 32 = 31/32, just
    // short of 1. The right one is centred on 16, so 0 gives (0 - 16) / 16 = -1.
    EXPECT_FLOAT_EQ(record.leftStick[0], 31.0f / 32.0f);
    EXPECT_FLOAT_EQ(record.rightStick[1], -1.0f);
    EXPECT_EQ(record.extensionButtons, static_cast<std::uint32_t>(WiiClassicA | WiiClassicUp));
    EXPECT_FLOAT_EQ(record.triggers[0], 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemoteExtensionTest,
                         ::testing::Values(PlugCase{"Nunchuk", SimExtensionKind::Nunchuk, RemoteExtensionNunchuk},
                                           PlugCase{"Classic", SimExtensionKind::Classic, RemoteExtensionClassic},
                                           PlugCase{"ClassicPro", SimExtensionKind::ClassicPro,
                                                    RemoteExtensionClassicPro}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MotionPlusCase {
  const char* name;
  bool withExtension;
  // Not used when withExtension is false: the Alone case names a Nunchuk that is never plugged in.
  SimExtensionKind behind;
  std::uint8_t mode;  // written to 0x04A600FE
  RemoteExtensionKind seen;
};

class RemoteMotionPlusTest : public RemoteCoreTest, public ::testing::WithParamInterface<MotionPlusCase> {
 protected:
  unsigned modeWrites(std::uint8_t mode) const {
    unsigned count = 0;
    for (const auto& write : memoryWrites()) count += write.first == WiiLocationMotionPlusMode && write.second == mode;
    return count;
  }
};

TEST_P(RemoteMotionPlusTest, FoundByTheCoresLookAndSwitchedOn) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  if (GetParam().withExtension) remote.plugExtension(GetParam().behind);
  readReports(handle, 40);
  remote.plugMotionPlus();
  // 8192 is standstill. On a slow axis 8192 counts are 440 degrees a second, so 4096 above it
  // gives 220; on a fast one they are 2000, so a raw 0 gives -2000.
  remote.setMotionPlusRates(8192 + 4096, 8192, 8192 - 8192);
  remote.setMotionPlusSlow(true, false, false);
  remote.setNunchukStick(0x80, 0xE0);
  remote.setClassicSticks(32, 63, 16, 16);
  // Cleared before the clock moves, so the counts below hold only what the look that now falls due
  // sets off.
  bus.clearSentReports();
  bus.advanceMs(remoteMotionPlusProbeIntervalMs);
  readReports(handle, 60);
  EXPECT_EQ(readsOf(WiiLocationMotionPlusIdentity), 1u);
  EXPECT_EQ(modeWrites(GetParam().mode), 1u);
  EXPECT_TRUE(remote.motionPlusActive());
  EXPECT_EQ(record.extension, GetParam().seen);
  EXPECT_NE(record.flags & RemoteMotionPlusActive, 0u);
  EXPECT_FLOAT_EQ(record.angularRate[0], 4096 * 440.0f / 8192.0f);
  EXPECT_FLOAT_EQ(record.angularRate[1], 0.0f);
  EXPECT_FLOAT_EQ(record.angularRate[2], -2000.0f);
  EXPECT_EQ(record.flags & (RemoteGyroSlowYaw | RemoteGyroSlowRoll | RemoteGyroSlowPitch), RemoteGyroSlowYaw);
  expectPassedThroughStick();
  // Once active, no more looks.
  bus.clearSentReports();
  bus.advanceMs(2 * remoteMotionPlusProbeIntervalMs);
  readReports(handle, 10);
  EXPECT_EQ(readsOf(WiiLocationMotionPlusIdentity), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RemoteMotionPlusTest,
    ::testing::Values(MotionPlusCase{"Alone", false, SimExtensionKind::Nunchuk, WiiMotionPlusAlone,
                                     RemoteExtensionMotionPlus},
                      MotionPlusCase{"NunchukThrough", true, SimExtensionKind::Nunchuk, WiiMotionPlusNunchukPassThrough,
                                     RemoteExtensionMotionPlusNunchuk},
                      MotionPlusCase{"ClassicThrough", true, SimExtensionKind::Classic, WiiMotionPlusClassicPassThrough,
                                     RemoteExtensionMotionPlusClassic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteCoreTest, NoMotionPlusMeansALookEveryFewSecondsAndNothingElse) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  bus.clearSentReports();
  // Each pass lets one interval go by, so three passes make three looks. No memory write may
  // follow, as there is nothing to switch on.
  for (int i = 0; i < 3; ++i) {
    bus.advanceMs(remoteMotionPlusProbeIntervalMs);
    readReports(handle, 5);
  }
  EXPECT_EQ(readsOf(WiiLocationMotionPlusIdentity), 3u);
  EXPECT_EQ(memoryWrites().size(), 0u);
  EXPECT_EQ(record.extension, RemoteExtensionNone);
}

TEST_F(RemoteCoreTest, BatteryLevelAndLowFlagFromTheNextStatusReport) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  EXPECT_EQ(record.flags & RemoteBatteryLow, 0u);
  remote.setBatteryLevel(0x20);
  remote.setBatteryLow(true);
  // The new level and flag reach the core only in a status report, so the clock moves on until its
  // next request is due.
  bus.advanceMs(remoteStatusIntervalMs);
  readReports(handle, 10);
  EXPECT_EQ(record.battery, 0x20);
  EXPECT_NE(record.flags & RemoteBatteryLow, 0u);
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIr);  // reporting again after the status
}

}  // namespace
