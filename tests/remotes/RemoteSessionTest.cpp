// One remote through the core: what open and the first reads send, what the records hold
// before and after the first data report, the reactions to status reports, resets and
// another writer's mode, the battery's round, LEDs and rumble, close.
#include "RemoteCoreFixture.h"

namespace {

TEST_F(RemoteCoreTest, SetUpReadsCalibrationAsksStatusProgramsTheCameraAndSetsTheMode) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  ASSERT_NE(handle, 0);
  bus.clearSentReports();
  // open sent the calibration read; the rest goes as the reads bring the answers.
  readReports(handle, 20);
  SimWiimote& remote = bus.remote();
  EXPECT_TRUE(remote.continuous());
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIr);
  EXPECT_TRUE(remote.cameraReady());
  std::vector<std::pair<std::uint32_t, int>> expected = {
      {WiiLocationCameraEnable, 0x01}, {WiiLocationCameraSensitivity, 0x02}, {WiiLocationCameraSensitivity2, 0x63},
      {WiiLocationCameraMode, 0x03},   {WiiLocationCameraEnable, 0x08}};
  EXPECT_EQ(memoryWrites(), expected);
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIr);
  EXPECT_EQ(record.flags & (RemoteHasData | RemoteHasAcceleration | RemoteHasDots | RemoteDotSizes | RemoteBatteryKnown),
            RemoteHasData | RemoteHasAcceleration | RemoteHasDots | RemoteDotSizes | RemoteBatteryKnown);
  EXPECT_FLOAT_EQ(record.acceleration[2], 1.0f);
  EXPECT_EQ(record.battery, 0xC8);
  EXPECT_EQ(record.productId, 0x0306u);
}

TEST_F(RemoteCoreTest, NoValueBeforeTheFirstDataReport) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  ASSERT_EQ(remoteRead(handle, record, 100000000), remoteReadState);
  EXPECT_EQ(record.reportId, WiiInReadData);  // the calibration's answer comes first
  EXPECT_EQ(record.flags & (RemoteHasData | RemoteHasAcceleration | RemoteHasDots), 0u);
  EXPECT_TRUE(std::isnan(record.acceleration[0]));
  EXPECT_TRUE(std::isnan(record.dots[0].x));
  EXPECT_TRUE(std::isnan(record.leftStick[0]));
  EXPECT_EQ(record.battery, -1);
  EXPECT_EQ(record.sequence, 1);
}

// The caller reads one remote for seconds before it reads the other: the other's answers wait
// in its queue (Windows' 32, dropping the oldest), and are still taken for what they answer.
TEST_F(RemoteCoreTest, AnswerQueuedWhileTheCallerReadAnotherRemoteIsStillTaken) {
  bus.queueInput(32, true);
  bus.addRemote();
  bus.addRemote();
  std::vector<std::string> paths = listed();
  std::int64_t first = open(paths[0]);
  std::int64_t second = open(paths[1]);
  readReports(first, 300);
  readReports(second, 30);
  EXPECT_NE(record.flags & RemoteHasAcceleration, 0u);
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIr);
  EXPECT_EQ(readsOf(WiiLocationCalibration), 2u);  // one for each, none asked again
}

TEST_F(RemoteCoreTest, DotsAndButtonsOfOneReportComeTogether) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  remote.setButtons(WiiButtonA | WiiButtonUp);
  remote.setDot(0, 100, 200, 3);
  remote.setDot(3, 1000, 700, 9);
  readReports(handle, 2);
  EXPECT_EQ(record.buttons, static_cast<std::uint32_t>(WiiButtonA | WiiButtonUp));
  EXPECT_EQ(record.dots[0].x, 100);
  EXPECT_EQ(record.dots[0].y, 200);
  EXPECT_EQ(record.dots[0].size, 3);
  EXPECT_TRUE(std::isnan(record.dots[1].x));
  EXPECT_EQ(record.dots[3].x, 1000);
  EXPECT_EQ(record.dots[3].size, 9);
}

TEST_F(RemoteCoreTest, ExtensionIsStartedWithoutEncryptionIdentifiedAndReportedWithBasicDots) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  bus.clearSentReports();
  remote.plugExtension();
  readReports(handle, 30);
  std::vector<std::pair<std::uint32_t, int>> writes = memoryWrites();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[0], std::make_pair(WiiLocationExtensionInitFirst, 0x55));
  EXPECT_EQ(writes[1], std::make_pair(WiiLocationExtensionInitSecond, 0x00));
  EXPECT_EQ(readsOf(WiiLocationExtensionIdentity), 1u);
  EXPECT_EQ(readsOf(WiiLocationExtensionCalibration), 1u);
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIrExtension);
  EXPECT_EQ(record.extension, RemoteExtensionNunchuk);
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIrExtension);
  EXPECT_NE(record.flags & RemoteHasExtensionData, 0u);
  EXPECT_EQ(record.flags & RemoteDotSizes, 0u);
  EXPECT_EQ(record.extensionButtons, 0u);

  bus.clearSentReports();
  remote.unplugExtension();
  readReports(handle, 30);
  EXPECT_EQ(record.extension, RemoteExtensionNone);
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIr);
  EXPECT_EQ(record.flags & RemoteHasExtensionData, 0u);
}

// Every status report stops the data reports, the one asked for too: the mode goes again.
TEST_F(RemoteCoreTest, BatteryRoundAsksForStatusAndSetsTheModeAgain) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  bus.clearSentReports();
  bus.advanceMs(remoteStatusIntervalMs);
  readReports(handle, 10);
  EXPECT_EQ(sent(WiiOutStatusRequest), 1u);
  EXPECT_GE(sent(WiiOutReportingMode, WiiFlagEnable, WiiInButtonsAccelIr), 1u);
  EXPECT_TRUE(remote.streaming());
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIr);
}

TEST_F(RemoteCoreTest, ResetRemoteIsSetUpAgainWithItsNewCalibration) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  const std::uint8_t zero[3] = {0x70, 0x70, 0x70};
  const std::uint8_t oneG[3] = {0x90, 0x90, 0x90};
  remote.setCalibration(zero, oneG);
  remote.setAccel(0x90, 0x70, 0x70);
  remote.powerCycle();
  bus.clearSentReports();
  readReports(handle, 30);
  EXPECT_EQ(readsOf(WiiLocationCalibration), 1u);
  EXPECT_TRUE(remote.cameraReady());
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIr);
  EXPECT_FLOAT_EQ(record.acceleration[0], 1.0f);
  EXPECT_FLOAT_EQ(record.acceleration[1], 0.0f);
}

// Another writer (the kernel's driver) sets its own mode after ours: ours is set again.
TEST_F(RemoteCoreTest, AnotherWritersModeIsOverruled) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  const std::uint8_t theirs[3] = {WiiOutReportingMode, WiiFlagEnable, WiiInButtonsAccel};
  remote.receiveOutputReport(theirs, sizeof(theirs), bus.nowMs());
  readReports(handle, 30);
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIr);
  EXPECT_EQ(record.reportId, WiiInButtonsAccelIr);
}

TEST_F(RemoteCoreTest, RumbleBitRidesOnEveryReportWhileRumbling) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  bus.clearSentReports();
  ASSERT_TRUE(remoteSetRumble(handle, true));
  EXPECT_TRUE(remote.rumble());
  ASSERT_TRUE(remoteSetLeds(handle, 0x9));
  EXPECT_EQ(remote.leds(), 0x9);
  EXPECT_TRUE(remote.rumble());
  bus.advanceMs(remoteStatusIntervalMs);
  readReports(handle, 10);
  for (const SimBytes& report : bus.sentReports()) EXPECT_EQ(report[1] & WiiFlagRumble, WiiFlagRumble) << hex(report);
  EXPECT_NE(record.flags & RemoteRumbling, 0u);
  EXPECT_EQ(record.leds, 0x9u);
  ASSERT_TRUE(remoteSetRumble(handle, false));
  EXPECT_FALSE(remote.rumble());
}

TEST_F(RemoteCoreTest, CloseStopsRumbleLeavesButtonsOnlyAndEndsReads) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  remoteSetRumble(handle, true);
  bus.clearSentReports();
  remoteClose(handle);
  expectSent({{WiiOutRumble, 0x00}, {WiiOutReportingMode, 0x00, WiiInButtons}});
  EXPECT_FALSE(remote.rumble());
  EXPECT_FALSE(remote.continuous());
  EXPECT_EQ(remoteRead(handle, record, 100000000), remoteReadGone);
  EXPECT_FALSE(remoteSetLeds(handle, 1));
  remoteClose(handle);  // again: nothing more
  EXPECT_EQ(bus.sentReports().size(), 2u);
  EXPECT_EQ(bus.outstanding().devices, 0);
}

TEST_F(RemoteCoreTest, UnpluggedRemoteReadsGone) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 5);
  bus.unplug(remote);
  EXPECT_EQ(remoteRead(handle, record, 100000000), remoteReadGone);
  EXPECT_EQ(remoteRead(handle, record, 100000000), remoteReadGone);
}

TEST_F(RemoteCoreTest, ReleasedHandleFindsNothing) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  remoteRelease(handle);
  handles.clear();
  EXPECT_EQ(remoteRead(handle, record, 0), remoteReadGone);
  EXPECT_FALSE(remoteSetRumble(handle, true));
  std::int64_t again = openFirst();
  ASSERT_NE(again, 0);
  EXPECT_NE(again, handle);  // the slot is reused under another generation
  EXPECT_EQ(remoteRead(handle, record, 0), remoteReadGone);
}

// A remote that answers nothing for seconds after open (a link slow to come up, a remote busy
// with another host's requests) is still calibrated once it speaks: its acceleration is not
// left unknown for good.
TEST_F(RemoteCoreTest, ARemoteSilentForSecondsAfterOpenIsCalibratedOnceItSpeaks) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  bus.holdInput(true);
  readReports(handle, 200);  // every step of the set-up given up, the mode sent
  bus.holdInput(false);
  readReports(handle, 500);  // five seconds of reports
  EXPECT_NE(record.flags & RemoteHasAcceleration, 0u) << "report " << record.reportId;
  EXPECT_FLOAT_EQ(record.acceleration[2], 1.0f);
}

}  // namespace
