// The simulated remote's protocol model on its own: memory reads, acknowledgements,
// status reports and the streamed data reports of each mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimWiimoteFixture.h"

namespace {

TEST_F(WiimoteTest, CalibrationReadIsAnsweredInOneChunk) {
  send({0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07});
  WiiReport reply = next();
  EXPECT_EQ(reply[0], 0x21);
  EXPECT_EQ(reply[3], 0x60);
  EXPECT_EQ(reply[4], 0x00);
  EXPECT_EQ(reply[5], 0x16);
  EXPECT_EQ(std::vector<int>(reply.begin() + 6, reply.begin() + 13),
            (std::vector<int>{0x80, 0x80, 0x80, 0x00, 0x9A, 0x9A, 0x9A}));
}

TEST_F(WiimoteTest, LongReadIsAnsweredInSixteenByteChunksAtTheirLocations) {
  send({0x17, 0x00, 0x00, 0x00, 0x10, 0x00, 0x24});
  std::vector<WiiReport> replies = {next(), next(), next()};
  for (const WiiReport& reply : replies) EXPECT_EQ(reply[0], 0x21);
  EXPECT_EQ(replies[0][3], 0xF0);
  EXPECT_EQ(replies[0][5], 0x10);
  EXPECT_EQ(replies[1][3], 0xF0);
  EXPECT_EQ(replies[1][5], 0x20);
  EXPECT_EQ(replies[2][3], 0x30);  // the last 4 bytes
  EXPECT_EQ(replies[2][5], 0x30);
  EXPECT_EQ(replies[0][12], 0x80);  // 0x16 lies at offset 6 of the first chunk
}

struct ReadErrorCase {
  const char* name;
  bool extension;
  std::vector<int> request;
  int lengthAndError;
};

class WiimoteReadErrorTest : public WiimoteTest, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(WiimoteReadErrorTest, AnswersWithTheErrorCode) {
  if (GetParam().extension) remote.plugExtension();
  takeUntil(nowMs);
  std::vector<std::uint8_t> bytes(22, 0);
  for (std::size_t i = 0; i < GetParam().request.size(); ++i) bytes[i] = static_cast<std::uint8_t>(GetParam().request[i]);
  remote.receiveOutputReport(bytes.data(), bytes.size());
  WiiReport reply = next();
  EXPECT_EQ(reply[0], 0x21);
  EXPECT_EQ(reply[3] & 0x0F, GetParam().lengthAndError & 0x0F);
  if (GetParam().lengthAndError == 0xF0) {
    EXPECT_EQ(reply[3], 0xF0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locations, WiimoteReadErrorTest,
    ::testing::Values(ReadErrorCase{"ProbeWithoutExtension", false, {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10}, 7},
                      ReadErrorCase{"ProbeWithExtension", true, {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10}, 0xF0},
                      ReadErrorCase{"BeyondTheMemory", false, {0x17, 0x00, 0x00, 0x20, 0x00, 0x00, 0x10}, 8},
                      ReadErrorCase{"UnknownRegisterBlock", false, {0x17, 0x04, 0xC0, 0x00, 0x00, 0x00, 0x01}, 8}),
    [](const ::testing::TestParamInfo<ReadErrorCase>& info) { return std::string(info.param.name); });

TEST_F(WiimoteTest, MemoryWritesAreStoredAndAcknowledged) {
  send({0x16, 0x04, 0xB0, 0x00, 0x1A, 0x02, 0x63, 0x03});
  WiiReport ack = next();
  EXPECT_EQ(ack[0], 0x22);
  EXPECT_EQ(ack[3], 0x16);
  EXPECT_EQ(ack[4], 0x00);
  std::uint8_t value = 0;
  ASSERT_TRUE(remote.peek(0x04B0001B, value));
  EXPECT_EQ(value, 0x03);
}

TEST_F(WiimoteTest, ExtensionPlugAndUnplugSendStatusAndStopStreaming) {
  send({0x12, 0x04, 0x31});
  takeUntil(nowMs);
  remote.plugExtension();
  WiiReport status = next();
  EXPECT_EQ(status[0], 0x20);
  EXPECT_EQ(status[3] & 0x02, 0x02);
  EXPECT_FALSE(remote.streaming());
  EXPECT_TRUE(takeUntil(nowMs + 100).empty());

  send({0x12, 0x04, 0x31});
  EXPECT_TRUE(remote.streaming());
  remote.unplugExtension();
  status = next();
  EXPECT_EQ(status[0], 0x20);
  EXPECT_EQ(status[3] & 0x02, 0x00);
}

struct StreamCase {
  int reportId;
  bool accel;
  bool infrared;
};

class WiimoteStreamTest : public WiimoteTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(WiimoteStreamTest, StreamsTheReportOfTheModeWithDotsInThreeBytes) {
  const StreamCase& c = GetParam();
  programCamera();
  remote.setButtons(WiiButtonA | WiiButtonLeft);
  remote.setAccel(0x11, 0x22, 0x33);
  remote.setDot(0, 308, 530, 10);
  remote.setDot(1, 1023, 0, 1);
  send({0x12, 0x04, c.reportId});
  std::vector<WiiReport> reports = takeUntil(nowMs + 25);
  ASSERT_EQ(reports.size(), 3u);  // at 0, 10 and 20 ms
  for (const WiiReport& report : reports) {
    EXPECT_EQ(report[0], c.reportId);
    EXPECT_EQ(report[1], 0x01);
    EXPECT_EQ(report[2], 0x08);
    EXPECT_EQ(report[3], c.accel ? 0x11 : 0x00);
    EXPECT_EQ(report[5], c.accel ? 0x33 : 0x00);
    std::vector<int> dots(report.begin() + 6, report.begin() + 12);
    if (c.infrared) {
      EXPECT_EQ(dots, (std::vector<int>{0x34, 0x12, 0x9A, 0xFF, 0x00, 0x31}));
    } else {
      EXPECT_EQ(dots, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, WiimoteStreamTest,
                         ::testing::Values(StreamCase{0x30, false, false}, StreamCase{0x31, true, false},
                                           StreamCase{0x33, true, true}, StreamCase{0x37, true, true}));

TEST_F(WiimoteTest, CameraOffShowsNoDots) {
  remote.setDot(0, 100, 100, 1);
  send({0x12, 0x04, 0x33});
  WiiReport report = next();
  EXPECT_EQ(std::vector<int>(report.begin() + 6, report.begin() + 12), std::vector<int>(6, 0xFF));
}

TEST_F(WiimoteTest, WithoutContinuousReportingOnlyChangesAreSent) {
  send({0x12, 0x00, 0x30});
  EXPECT_EQ(takeUntil(nowMs + 100).size(), 1u);
  remote.setButtons(WiiButtonHome);
  std::vector<WiiReport> reports = takeUntil(nowMs + 100);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0][2], 0x80);
}

// Buttons that change at every look still reach the host one report an interval, each with
// the state of its moment: a remote has no faster link to send a report per change on.
TEST_F(WiimoteTest, ChangesFasterThanTheReportIntervalShareItsReports) {
  send({0x12, 0x00, 0x30});
  takeUntil(nowMs);
  nowMs += SimWiimote::streamIntervalMs;
  std::vector<std::uint64_t> sentAtMs;
  for (int change = 1; change <= 40; ++change) {
    remote.setButtons(static_cast<std::uint16_t>(change & 0x1F));
    std::uint64_t due = 0;
    if (remote.nextInputTime(nowMs, due) && due <= nowMs) {
      remote.takeInputReport(nowMs);
      sentAtMs.push_back(nowMs);
    }
    ++nowMs;
  }
  ASSERT_EQ(sentAtMs.size(), 4u);
  for (std::size_t i = 1; i < sentAtMs.size(); ++i) {
    EXPECT_EQ(sentAtMs[i] - sentAtMs[i - 1], SimWiimote::streamIntervalMs);
  }
}

TEST_F(WiimoteTest, RumbleFollowsBitZeroOfEveryOutputReport) {
  send({0x11, 0x01});
  EXPECT_TRUE(remote.rumble());
  send({0x13, 0x00});
  EXPECT_FALSE(remote.rumble());
  send({0x17, 0x01, 0x00, 0x00, 0x16, 0x00, 0x07});
  EXPECT_TRUE(remote.rumble());
}

TEST_F(WiimoteTest, SilentRemoteAnswersNothing) {
  remote.setSilent(true);
  send({0x12, 0x04, 0x31});
  send({0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07});
  std::uint64_t due = 0;
  EXPECT_FALSE(remote.nextInputTime(nowMs, due));
}

}  // namespace
