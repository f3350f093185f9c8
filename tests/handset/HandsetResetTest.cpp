// A remote switched off and on behind an adapter keeps its handle and comes back sending 0x30
// with the camera off, without a status report: once a report of the mode we set has come,
// 0x30 reports mean that, and the device reads the calibration again and sets reporting and
// the camera up again. The reports of the old mode that are still queued after each of our
// mode reports are no reset, nor is a mode another program chose. Over both kernels' queues.
#include <string>

#include "DeviceFixture.h"

namespace {

struct QueueCase {
  const char* name;
  std::size_t capacity;
  bool dropOldest;
};

class ResetTest : public DeviceTest, public ::testing::WithParamInterface<QueueCase> {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    world.queueInput(GetParam().capacity, GetParam().dropOldest);
    ASSERT_TRUE(device.readCalibration());
    ASSERT_TRUE(device.startReporting());
    for (int i = 0; i < 8; ++i) device.pollReport();
    ASSERT_EQ(device.inReport[0], 0x33);
    world.clearSentReports();
  }

  unsigned calibrationReads() const {
    unsigned reads = 0;
    for (const SimBytes& report : world.sentReports()) {
      if (report[0] == 0x17 && report[4] == WiiLocationCalibration) ++reads;
    }
    return reads;
  }
};

TEST_P(ResetTest, RemoteResetBehindTheAdapterIsSetUpAgain) {
  const std::uint8_t zero[3] = {0x70, 0x71, 0x72};
  const std::uint8_t oneG[3] = {0x90, 0x91, 0x92};
  remote->setCalibration(zero, oneG);  // the slot may hold another remote now
  remote->powerCycle();
  ASSERT_FALSE(remote->continuous());
  for (int i = 0; i < 8; ++i) device.pollReport();
  EXPECT_EQ(calibrationReads(), 1u);
  EXPECT_EQ(device.accelCalibration.zeroX, 0x70);
  EXPECT_EQ(device.accelCalibration.oneGZ, 0x92);
  EXPECT_TRUE(remote->continuous());
  EXPECT_EQ(remote->dataReportId(), 0x33);
  EXPECT_TRUE(remote->cameraReady());
  EXPECT_TRUE(device.reportingActive);
}

// Reports of the old mode fill the queue while the caller is away; the mode then changes
// (here to the extension's): they are read after our mode report, and are no reset.
TEST_P(ResetTest, OldModeReportsQueuedAfterOurModeReportAreNoReset) {
  world.advanceMs(200);
  device.extensionActive = true;
  ASSERT_TRUE(device.startReporting());
  for (int i = 0; i < 8; ++i) device.pollReport();
  EXPECT_EQ(calibrationReads(), 0u);
  EXPECT_EQ(remote->dataReportId(), 0x37);
  EXPECT_EQ(device.inReport[0], 0x37);
  // A reset after that is seen as ever.
  remote->powerCycle();
  for (int i = 0; i < 8; ++i) device.pollReport();
  EXPECT_EQ(calibrationReads(), 1u);
  EXPECT_EQ(remote->dataReportId(), 0x37);
}

// Another program (hid-wiimote for its accelerometer device) switches the mode: that is its
// choice, not a reset.
TEST_P(ResetTest, AnotherProgramsModeIsNoReset) {
  const std::uint8_t accelOnly[] = {0x12, 0x04, 0x31};
  remote->receiveOutputReport(accelOnly, sizeof(accelOnly), world.nowMs());
  for (int i = 0; i < 8; ++i) device.pollReport();
  EXPECT_EQ(calibrationReads(), 0u);
  EXPECT_EQ(remote->dataReportId(), 0x31);
  EXPECT_EQ(device.inReport[0], 0x31);
}

INSTANTIATE_TEST_SUITE_P(Kernels, ResetTest,
                         ::testing::Values(QueueCase{"WindowsKeepsTheNewest32", 32, true},
                                           QueueCase{"HidrawKeepsTheOldest64", 64, false}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

}  // namespace
