// Reading and dispatching input reports: the decoders, the dispatch table, the status
// reaction and the dot positions.
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace {

struct ButtonCase {
  int byte;  // 1 or 2
  std::uint8_t mask;
  Button button;
};

class ButtonDecodeTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonDecodeTest, EachBitSetsExactlyItsButton) {
  const ButtonCase& c = GetParam();
  HandsetDevice device;
  std::uint8_t bytes[2] = {0, 0};
  bytes[c.byte - 1] = c.mask;
  device.decodeButtons(bytes);
  for (int button = 0; button < ButtonCount; ++button) {
    EXPECT_EQ(device.buttons[button], button == c.button) << "button " << button;
  }
}

INSTANTIATE_TEST_SUITE_P(Bits, ButtonDecodeTest,
                         ::testing::Values(ButtonCase{1, 0x01, ButtonLeft}, ButtonCase{1, 0x02, ButtonRight},
                                           ButtonCase{1, 0x04, ButtonDown}, ButtonCase{1, 0x08, ButtonUp},
                                           ButtonCase{1, 0x10, ButtonPlus}, ButtonCase{2, 0x01, ButtonTwo},
                                           ButtonCase{2, 0x02, ButtonOne}, ButtonCase{2, 0x04, ButtonB},
                                           ButtonCase{2, 0x08, ButtonA}, ButtonCase{2, 0x10, ButtonMinus},
                                           ButtonCase{2, 0x80, ButtonHome}));

TEST(ButtonDecode, OtherBitsAreNotReadAndEveryFlagIsRewritten) {
  HandsetDevice device;
  const std::uint8_t all[2] = {0xFF, 0xFF};
  device.decodeButtons(all);
  for (bool pressed : device.buttons) EXPECT_TRUE(pressed);
  const std::uint8_t unused[2] = {0xE0, 0x60};
  device.decodeButtons(unused);
  for (bool pressed : device.buttons) EXPECT_FALSE(pressed);
}

struct DotCase {
  const char* name;
  std::uint8_t b0, b1, b2;
  std::uint16_t x, y;
  std::uint8_t size;
  bool found;
};

class DotDecodeTest : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotDecodeTest, DecodesBothDotPositions) {
  const DotCase& c = GetParam();
  HandsetDevice device;
  const std::uint8_t first[6] = {c.b0, c.b1, c.b2, 0xFF, 0xFF, 0xFF};
  device.decodeIr(first);
  EXPECT_EQ(device.irDots.x1, c.x);
  EXPECT_EQ(device.irDots.y1, c.y);
  EXPECT_EQ(device.irDots.size1, c.size);
  EXPECT_EQ(device.irDots.found1, c.found);
  EXPECT_FALSE(device.irDots.found2);

  const std::uint8_t second[6] = {0xFF, 0xFF, 0xFF, c.b0, c.b1, c.b2};
  device.decodeIr(second);
  EXPECT_EQ(device.irDots.x2, c.x);
  EXPECT_EQ(device.irDots.y2, c.y);
  EXPECT_EQ(device.irDots.size2, c.size);
  EXPECT_EQ(device.irDots.found2, c.found);
  EXPECT_FALSE(device.irDots.found1);
}

INSTANTIATE_TEST_SUITE_P(Dots, DotDecodeTest,
                         ::testing::Values(DotCase{"Example", 0x34, 0x12, 0x9A, 308, 530, 10, true},
                                           DotCase{"Absent", 0xFF, 0xFF, 0xFF, 1023, 1023, 15, false},
                                           DotCase{"AlmostAbsent", 0xFF, 0xFF, 0xFE, 1023, 1023, 14, true},
                                           DotCase{"Origin", 0x00, 0x00, 0x00, 0, 0, 0, true},
                                           DotCase{"HighBitsOnly", 0x00, 0x00, 0xF0, 768, 768, 0, true}),
                         [](const ::testing::TestParamInfo<DotCase>& info) { return std::string(info.param.name); });

struct DispatchCase {
  int reportId;
  bool result;
  bool buttons, accel, ir;
};

class DispatchTest : public DeviceTest, public ::testing::WithParamInterface<DispatchCase> {};

// No report arrives (input held), so the buffer's report is dispatched as it stands.
TEST_P(DispatchTest, DecodesWhatTheReportCarries) {
  const DispatchCase& c = GetParam();
  SimBytes report = report22({c.reportId, 0x00, 0x08, 0x11, 0x22, 0x33, 0x34, 0x12, 0x9A});
  for (int i = 9; i < 22; ++i) report[i] = 0xFF;
  received(report);
  world.holdInput(true);
  EXPECT_EQ(device.pollReport(), c.result);
  EXPECT_EQ(device.buttons[ButtonA], c.buttons);
  EXPECT_EQ(device.accelRaw.y, c.accel ? 0x22 : 0);
  EXPECT_EQ(device.irDots.x1, c.ir ? 308 : 0);
  EXPECT_TRUE(world.sentReports().empty());
}

std::vector<DispatchCase> dispatchCases() {
  std::vector<DispatchCase> cases;
  for (int id = 0; id < 0x100; ++id) {
    if (id == 0x20 || id == 0x21) continue;  // status and read data have tests of their own
    DispatchCase c{id, false, false, false, false};
    if (id == 0x22) c.result = true;
    if (id == 0x30 || id == 0x32 || id == 0x34 || id >= 0x3D) c = DispatchCase{id, true, true, false, false};
    if (id == 0x31 || id == 0x35) c = DispatchCase{id, true, true, true, false};
    if (id == 0x33 || id == 0x37) c = DispatchCase{id, true, true, true, true};
    if (id > 0x3F) c = DispatchCase{id, false, false, false, false};
    cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ReportIds, DispatchTest, ::testing::ValuesIn(dispatchCases()),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                           static const char digits[] = "0123456789ABCDEF";
                           return std::string("Id") + digits[info.param.reportId >> 4] +
                                  digits[info.param.reportId & 15];
                         });

using PollTest = DeviceTest;

TEST_F(PollTest, ReadDataDecodesButtonsAndFeedsThePendingRead) {
  std::uint8_t dest[1] = {0};
  ASSERT_TRUE(device.requestMemoryRead(0x0042, 1, dest));
  received(report22({0x21, 0x00, 0x08, 0x00, 0x00, 0x42, 0x5A}));
  world.holdInput(true);
  EXPECT_TRUE(device.pollReport());
  EXPECT_TRUE(device.buttons[ButtonA]);
  EXPECT_EQ(device.memReadState, MemReadDone);
  EXPECT_EQ(dest[0], 0x5A);
}

TEST_F(PollTest, NeverReadBufferDecodesNothing) {
  world.holdInput(true);
  EXPECT_FALSE(device.pollReport());
}

TEST_F(PollTest, AfterATimeoutThePreviousReportIsDecodedAgain) {
  device.irActive = true;
  remote->setButtons(WiiButtonB);
  remote->setAccel(0x70, 0x71, 0x72);
  received(report22({0x33, 0x00, 0x04, 0x70, 0x71, 0x72, 0x34, 0x12, 0x9A, 0xFF, 0xFF, 0xFF}));
  world.holdInput(true);
  EXPECT_TRUE(device.pollReport());
  remote->setButtons(0);
  EXPECT_TRUE(device.pollReport());
  EXPECT_TRUE(device.buttons[ButtonB]);
  EXPECT_EQ(device.accelRaw.z, 0x72);
  EXPECT_EQ(device.irDots.x1, 308);
  EXPECT_EQ(world.nowMs(), 100u);
}

TEST_F(PollTest, StreamedReportsOfTheRemoteAreDecoded) {
  ASSERT_TRUE(device.readCalibration());
  ASSERT_TRUE(device.startReporting());
  remote->setButtons(WiiButtonHome | WiiButtonUp);
  remote->setAccel(0x9A, 0x66, 0x80);
  remote->setDot(0, 512, 384, 3);
  remote->setDot(1, 1000, 700, 9);
  while (device.inReport[0] != 0x33) ASSERT_TRUE(device.pollReport());
  EXPECT_TRUE(device.buttons[ButtonHome]);
  EXPECT_TRUE(device.buttons[ButtonUp]);
  EXPECT_FALSE(device.buttons[ButtonA]);
  float x, y, z;
  device.calibratedAccel(x, y, z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, -1.0f);
  EXPECT_EQ(z, 0.0f);
  ASSERT_TRUE(device.irPoint1(x, y));
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.5f);
  ASSERT_TRUE(device.irPoint2(x, y));
  EXPECT_EQ(x, static_cast<float>(1000 / 1024.0));
  EXPECT_EQ(y, static_cast<float>(700 / 768.0));
  EXPECT_EQ(device.irDots.size2, 9);
}

TEST_F(PollTest, DotPositionsNeedTheCameraAndAFoundDot) {
  received(report22({0x33, 0, 0, 0, 0, 0, 0x34, 0x12, 0x9A, 0xFF, 0xFF, 0xFF}));
  world.holdInput(true);
  device.pollReport();
  float x = -1, y = -1;
  EXPECT_FALSE(device.irPoint1(x, y));
  device.irActive = true;
  EXPECT_FALSE(device.irPoint2(x, y));
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
  EXPECT_TRUE(device.irPoint1(x, y));
  EXPECT_EQ(x, static_cast<float>(308 / 1024.0));
  EXPECT_EQ(y, static_cast<float>(530 / 768.0));
}

class StatusTest : public DeviceTest {
 protected:
  // Polls until the status reaction has run (the remote asks for the mode anew), at most
  // a few reports; gives the last poll's result.
  bool pollThroughStatus() {
    bool result = false;
    for (int polls = 0; polls < 8; ++polls) {
      unsigned probes = probeWrites();
      result = device.pollReport();
      if (probeWrites() != probes) return result;
    }
    ADD_FAILURE() << "no status reaction";
    return result;
  }

  unsigned probeWrites() const {
    unsigned count = 0;
    for (const SimBytes& sent : world.sentReports()) count += sent[0] == 0x16 && sent[2] == 0xA4;
    return count;
  }
};

TEST_F(StatusTest, WhileReportingIsOffItProbesAndSendsNoModeReport) {
  remote->plugExtension();
  EXPECT_TRUE(device.pollReport());
  EXPECT_TRUE(device.extensionActive);
  EXPECT_FALSE(device.reportingActive);
  expectSent({{0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00}, {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10}});
}

TEST_F(StatusTest, WhileReportingItRestartsInTheModeThatNowFits) {
  ASSERT_TRUE(device.startReporting());
  remote->plugExtension();
  world.clearSentReports();
  EXPECT_TRUE(pollThroughStatus());
  EXPECT_TRUE(device.extensionActive);
  EXPECT_TRUE(device.reportingActive);
  ASSERT_GE(world.sentReports().size(), 6u);
  EXPECT_EQ(hex(std::vector<SimBytes>(world.sentReports().begin(), world.sentReports().begin() + 6)),
            hex(reportsAtOwnLength({{0x13, 0x00},
                           {0x1A, 0x00},
                           {0x12, 0x00, 0x30},
                           {0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00},
                           {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10},
                           {0x12, 0x04, 0x37}})));
  EXPECT_EQ(remote->dataReportId(), 0x37);
  EXPECT_TRUE(remote->streaming());

  remote->unplugExtension();
  EXPECT_TRUE(pollThroughStatus());
  EXPECT_FALSE(device.extensionActive);
  EXPECT_EQ(remote->dataReportId(), 0x33);
}

// The status report stays in the input buffer and is dispatched again after every read
// time-out; only the poll that read it reacts. A remote that falls silent right after it
// costs one probe (its memory read gives up), then each poll its 50 ms and nothing more.
TEST_F(StatusTest, AStatusReportDispatchedAgainIsNotReactedToAgain) {
  ASSERT_TRUE(device.startReporting());
  world.scriptInput(report22({0x20}));
  remote->setSilent(true);
  world.clearSentReports();
  EXPECT_TRUE(device.pollReport());
  // One reaction: camera off twice and mode 0, the probe's write and read, then mode 3 and
  // the six reports of the camera set-up.
  EXPECT_EQ(probeWrites(), 1u);
  EXPECT_EQ(world.sentReports().size(), 12u);
  EXPECT_EQ(remote->dataReportId(), 0x33);
  EXPECT_EQ(world.nowMs(), memReadPollLimit * 50u);

  world.clearSentReports();
  std::uint64_t then = world.nowMs();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(device.pollReport());
  EXPECT_TRUE(world.sentReports().empty());
  EXPECT_EQ(world.nowMs() - then, 150u);
  EXPECT_TRUE(device.reportingActive);
}

TEST_F(StatusTest, FailedRestartIsThePollsResult) {
  ASSERT_TRUE(device.startReporting());
  remote->plugExtension();
  // The reaction writes camera off, camera off 2, mode 0, probe write, probe read, then
  // the restart's mode report, which fails.
  world.failWrite(6);
  EXPECT_FALSE(pollThroughStatus());
  EXPECT_FALSE(device.reportingActive);
  EXPECT_TRUE(device.extensionActive);
}

}  // namespace

namespace {

// Each report must be at least as long as the remote sends it (hid-wiimote's check); a longer
// read is normal (Windows passes every report at 22 bytes).
struct LengthCase {
  const char* name;
  SimBytes report;
  bool decoded;
};

class LeastLengthTest : public DeviceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LeastLengthTest, ShorterThanItsIdsLengthIsNotDecoded) {
  const LengthCase& c = GetParam();
  remote->setSilent(true);  // only the scripted report arrives
  world.scriptInput(c.report);
  EXPECT_EQ(device.pollReport(), c.decoded);
  EXPECT_EQ(device.buttons[ButtonA], c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, LeastLengthTest,
    ::testing::Values(LengthCase{"ButtonsAtTheirLength", {0x30, 0x00, 0x08}, true},
                      LengthCase{"ButtonsOneByteShort", {0x30, 0x00}, false},
                      LengthCase{"AccelIrAtTheirLength", SimBytes{0x33, 0x00, 0x08, 0x80, 0x80, 0x9A, 0xFF, 0xFF, 0xFF, 0xFF,
                                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                 true},
                      LengthCase{"AccelIrCutAfterTheAccelerometer", {0x33, 0x00, 0x08, 0x80, 0x80, 0x9A}, false},
                      LengthCase{"StatusAtTheInputReportLength", report22({0x20, 0x00, 0x08}), true},
                      LengthCase{"ReadDataCutShort", {0x21, 0x00, 0x08, 0xF0, 0x00, 0x16}, false}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace
