// Memory reads and writes of the remote: the read state machine, the bounded wait of
// readMemory, the calibration and the extension probe.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace {

// Bytes 3 to 21 of a read-data report: length and error, location, data.
std::vector<std::uint8_t> reply(int lengthAndError, int location, int firstData = 0) {
  // Three header bytes and sixteen data bytes. The data is filled whatever length is announced, so
  // bytes copied beyond that length show up in the destination.
  std::vector<std::uint8_t> bytes(19, 0);
  // The high four bits hold the byte count minus one, the low four the error: 0x60 announces 7
  // bytes, 0xF0 announces 16, and 0x08 is error 8.
  bytes[0] = static_cast<std::uint8_t>(lengthAndError);
  // Only the low 16 bits of a location fit in a reply, high byte first; 0x0110 becomes 0x01, 0x10.
  bytes[1] = static_cast<std::uint8_t>(location >> 8);
  bytes[2] = static_cast<std::uint8_t>(location);
  for (int i = 0; i < 16; ++i) bytes[3 + i] = static_cast<std::uint8_t>(firstData + i);
  return bytes;
}

// One row of the state table: a read of size bytes at location is requested, the replies are
// handed over in order, and the last three fields are what must hold afterwards.
struct ReplyCase {
  const char* name;
  std::uint32_t location;
  std::uint16_t size;
  std::vector<std::vector<std::uint8_t>> replies;
  MemReadState state;
  std::uint16_t received;
  std::vector<std::uint8_t> dest;  // the destination's first bytes afterwards (0xEE untouched)
};

class ReadReplyTest : public DeviceTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReadReplyTest, MovesTheReadAsTheTableSays) {
  const ReplyCase& c = GetParam();
  // As long as the largest read in the table, 32 bytes, and filled with a marker that shows which
  // bytes were never written.
  std::vector<std::uint8_t> dest(32, 0xEE);
  ASSERT_TRUE(device.requestMemoryRead(c.location, c.size, dest.data()));
  // Handed straight to the handler instead of going through pollReport, so the case alone decides
  // the content and order of the replies.
  for (const auto& bytes : c.replies) device.handleReadReply(bytes.data());
  EXPECT_EQ(device.memReadState, c.state);
  EXPECT_EQ(device.memReadReceived, c.received);
  // Only as many leading bytes are compared as the case lists.
  EXPECT_EQ(std::vector<std::uint8_t>(dest.begin(), dest.begin() + c.dest.size()), c.dest);
}

const std::vector<std::uint8_t> untouched(8, 0xEE);

// A chunk counts only if it starts at the next missing byte and fits in what is missing. After 16
// bytes from 0x0100 the next location is 0x0110, so a second 0x0100 is ignored; 0x70 announces 8
// bytes where 7 are missing, so nothing of it is copied. An error is taken before the location is
// compared.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadReplyTest,
    ::testing::Values(
        ReplyCase{"SevenBytesInOneChunk", 0x16, 7, {reply(0x60, 0x0016, 1)}, MemReadDone, 7, {1, 2, 3, 4, 5, 6, 7, 0xEE}},
        ReplyCase{"TwoFullChunks", 0x0100, 32, {reply(0xF0, 0x0100, 0), reply(0xF0, 0x0110, 16)}, MemReadDone, 32,
                  {0, 1, 2, 3, 4, 5, 6, 7}},
        ReplyCase{"RepeatedFirstChunkIsIgnored", 0x0100, 32, {reply(0xF0, 0x0100, 0), reply(0xF0, 0x0100, 0x50)},
                  MemReadPending, 16, {0, 1, 2, 3, 4, 5, 6, 7}},
        ReplyCase{"RepeatAfterCompletionChangesNothing", 0x0100, 32,
                  {reply(0xF0, 0x0100, 0), reply(0xF0, 0x0110, 16), reply(0xF0, 0x0100, 0x50)}, MemReadDone, 32,
                  {0, 1, 2, 3, 4, 5, 6, 7}},
        ReplyCase{"UnexpectedLocationIsIgnored", 0x16, 7, {reply(0x60, 0x0017, 1)}, MemReadPending, 0, untouched},
        ReplyCase{"ChunkLongerThanMissingIsIgnoredEntirely", 0x16, 7, {reply(0x70, 0x0016, 1)}, MemReadPending, 0,
                  untouched},
        ReplyCase{"ErrorFailsWhateverTheLocation", 0x04A40020, 16, {reply(0x08, 0x1234)}, MemReadFailed, 0, untouched},
        ReplyCase{"ErrorAfterAChunkFails", 0x0100, 32, {reply(0xF0, 0x0100, 0), reply(0x07, 0x0110)}, MemReadFailed,
                  16, {0, 1, 2, 3, 4, 5, 6, 7}},
        ReplyCase{"HighLocationBitsAreNotCompared", 0x04B00033, 1, {reply(0x00, 0x0033, 9)}, MemReadDone, 1,
                  {9, 0xEE}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

using MemoryTest = DeviceTest;

// An error reply would turn a pending read into MemReadFailed, so it reveals a handler that acts
// in the wrong state. It is tried once while idle and once after completion.
TEST_F(MemoryTest, ReplyWithoutAPendingReadIsIgnored) {
  std::uint8_t dest[16] = {};
  auto error = reply(0x08, 0x0016);
  device.handleReadReply(error.data());
  EXPECT_EQ(device.memReadState, MemReadIdle);
  ASSERT_TRUE(device.requestMemoryRead(0x16, 7, dest));
  device.handleReadReply(reply(0x60, 0x0016).data());
  ASSERT_EQ(device.memReadState, MemReadDone);
  device.handleReadReply(error.data());
  EXPECT_EQ(device.memReadState, MemReadDone);
}

// The address still being 0x16 shows that the refused request did not overwrite the fields of the
// running read.
TEST_F(MemoryTest, SecondRequestWhilePendingIsRefusedAndSendsNothing) {
  std::uint8_t dest[16] = {};
  ASSERT_TRUE(device.requestMemoryRead(0x16, 7, dest));
  EXPECT_FALSE(device.requestMemoryRead(0x20, 7, dest));
  EXPECT_EQ(world.sentReports().size(), 1u);
  EXPECT_EQ(device.memReadAddress, 0x16);
}

// After a failed write the device must still look idle; a pending state would make it refuse the
// next request although no answer is coming.
TEST_F(MemoryTest, RequestWhoseWriteFailsLeavesTheReadFieldsAlone) {
  std::uint8_t dest[16] = {};
  world.failWrite();
  EXPECT_FALSE(device.requestMemoryRead(0x16, 7, dest));
  EXPECT_EQ(device.memReadState, MemReadIdle);
  EXPECT_EQ(device.memReadDest, nullptr);
  EXPECT_EQ(device.memReadSize, 0);
}

TEST_F(MemoryTest, ReadMemoryCollectsTheRemotesChunks) {
  std::uint8_t dest[32];
  ASSERT_TRUE(device.readMemory(0x0016, 7, dest));
  std::uint8_t calibration[7] = {0x80, 0x80, 0x80, 0x00, 0x9A, 0x9A, 0x9A};
  EXPECT_EQ(std::vector<std::uint8_t>(dest, dest + 7), std::vector<std::uint8_t>(calibration, calibration + 7));
  // The destination is the caller's local array, so the device must not keep a pointer to it once
  // the read has ended.
  EXPECT_EQ(device.memReadDest, nullptr);
}

TEST_F(MemoryTest, ReadMemoryOfAnUnknownLocationFails) {
  std::uint8_t dest[16];
  EXPECT_FALSE(device.readMemory(0x00002000, 16, dest));
  EXPECT_EQ(device.memReadState, MemReadFailed);
}

// The read is abandoned: the answers that come after it never reach the caller's
// buffer, and the next read is not refused.
TEST_F(MemoryTest, SilentRemoteEndsTheReadAfterThePollLimit) {
  ASSERT_TRUE(device.pollReport());  // a data report to dispatch again after each timeout
  world.holdInput(true);
  std::uint8_t dest[7];
  for (std::uint8_t& byte : dest) byte = 0xEE;
  std::uint64_t start = world.nowMs();
  EXPECT_FALSE(device.readMemory(0x16, 7, dest));
  // Each poll that brings nothing takes 50 ms of simulated time, so the elapsed time shows that
  // exactly memReadPollLimit polls were spent.
  EXPECT_EQ(world.nowMs() - start, memReadPollLimit * 50u);
  EXPECT_EQ(device.memReadState, MemReadFailed);
  EXPECT_EQ(device.memReadDest, nullptr);

  world.holdInput(false);
  ASSERT_TRUE(device.pollReport());
  EXPECT_EQ(device.inReport[0], 0x21);  // the late answer arrived and was ignored
  EXPECT_EQ(std::vector<std::uint8_t>(dest, dest + 7), std::vector<std::uint8_t>(7, 0xEE));
  EXPECT_TRUE(device.readCalibration());
}

// Report 0x36 stays in the device's input buffer. When the first poll times out, that old report
// is dispatched again, is unknown, and ends the wait at once; hence one read instead of
// memReadPollLimit.
TEST_F(MemoryTest, ReadEndedByAnUnknownReportIsAbandonedToo) {
  received(report22({0x36}));
  world.holdInput(true);
  std::uint8_t dest[7];
  for (std::uint8_t& byte : dest) byte = 0xEE;
  EXPECT_FALSE(device.readMemory(0x16, 7, dest));
  EXPECT_EQ(world.reads(), 1u);
  EXPECT_EQ(device.memReadState, MemReadFailed);
  EXPECT_EQ(device.memReadDest, nullptr);

  world.holdInput(false);
  ASSERT_TRUE(device.pollReport());
  // The late answer arrived (the remote's buttons report after it is the newest) and was ignored.
  EXPECT_EQ(device.inReport[0], 0x30);
  EXPECT_EQ(std::vector<std::uint8_t>(dest, dest + 7), std::vector<std::uint8_t>(7, 0xEE));
  EXPECT_TRUE(device.readCalibration());
}

// A device that has never read a report holds report ID 0x00, which dispatches to false;
// a time-out then is no unknown report, and the read waits on for a late answer.
TEST_F(MemoryTest, LateFirstAnswerOfAFreshDeviceIsWaitedFor) {
  // Longer than two polls of 50 ms, so the answer comes during the third. The clock then stands at
  // 120, not 150, because a poll returns as soon as a report arrives.
  remote->setRoundTripMs(120);
  EXPECT_TRUE(device.readCalibration());
  EXPECT_EQ(world.nowMs(), 120u);
}

TEST_F(MemoryTest, SilentRemoteEndsTheReadOfAFreshDeviceAfterThePollLimit) {
  remote->setSilent(true);
  EXPECT_FALSE(device.readCalibration());
  EXPECT_EQ(world.nowMs(), memReadPollLimit * 50u);
  EXPECT_EQ(device.memReadState, MemReadFailed);
}

// The read starts at 0x16: offsets 0 to 2 are the zero points, 3 is skipped, and 4 to 6 are the
// one-g values. All six values differ, so swapped axes or a shifted offset would fail.
TEST_F(MemoryTest, CalibrationIsTakenFromTheSevenBytesSkippingTheFourth) {
  const std::uint8_t zero[3] = {0x7E, 0x81, 0x83};
  const std::uint8_t oneG[3] = {0x9C, 0x9D, 0xA0};
  remote->setCalibration(zero, oneG);
  ASSERT_TRUE(device.readCalibration());
  EXPECT_EQ(device.accelCalibration.zeroX, 0x7E);
  EXPECT_EQ(device.accelCalibration.zeroY, 0x81);
  EXPECT_EQ(device.accelCalibration.zeroZ, 0x83);
  EXPECT_EQ(device.accelCalibration.oneGX, 0x9C);
  EXPECT_EQ(device.accelCalibration.oneGY, 0x9D);
  EXPECT_EQ(device.accelCalibration.oneGZ, 0xA0);
}

// The calibration is replaced only after a successful read, so a failure keeps the last good
// values.
TEST_F(MemoryTest, FailedCalibrationReadLeavesTheCalibrationAlone) {
  device.accelCalibration = AccelCalibration{1, 2, 3, 4, 5, 6};
  world.failWrite();
  EXPECT_FALSE(device.readCalibration());
  EXPECT_EQ(device.accelCalibration.zeroX, 1);
  EXPECT_EQ(device.accelCalibration.oneGZ, 6);
}

struct AccelCase {
  const char* name;
  std::uint8_t zero, oneG, raw;
  float expected;
};

class CalibratedAccelTest : public ::testing::TestWithParam<AccelCase> {};

// Each axis is (raw - zero) / (oneG - zero). With zero 0x80 and oneG 0x9A the divisor is 26, so
// raw 0x8D gives 13 / 26 = 0.5 and raw 0x66 gives -26 / 26 = -1.
TEST_P(CalibratedAccelTest, GivesGOnEveryAxis) {
  const AccelCase& c = GetParam();
  HandsetDevice device;
  device.accelCalibration = AccelCalibration{c.zero, c.zero, c.zero, c.oneG, c.oneG, c.oneG};
  device.accelRaw = AccelRaw{c.raw, c.raw, c.raw};
  // No case expects 7, so an axis that is never written fails.
  float x = 7, y = 7, z = 7;
  device.calibratedAccel(x, y, z);
  for (float value : {x, y, z}) {
    // NaN compares unequal even to itself, so it needs a check of its own.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(value, c.expected);
    }
  }
}

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// When zero and oneG are equal the divisor is 0 and floating-point division decides: 5 / 0 is
// infinity, 0 / 0 is NaN, and (0x10 - 0x80) / 0 is minus infinity. Callers have to expect these
// before a calibration was read.
INSTANTIATE_TEST_SUITE_P(Readings, CalibratedAccelTest,
                         ::testing::Values(AccelCase{"MinusOneG", 0x80, 0x9A, 0x66, -1.0f},
                                           AccelCase{"OneG", 0x80, 0x9A, 0x9A, 1.0f},
                                           AccelCase{"ZeroG", 0x80, 0x9A, 0x80, 0.0f},
                                           AccelCase{"HalfG", 0x80, 0x9A, 0x8D, 0.5f},
                                           AccelCase{"UncalibratedNonZero", 0, 0, 5, infinity},
                                           AccelCase{"UncalibratedZero", 0, 0, 0, notANumber},
                                           AccelCase{"EqualZeroAndOneGBelow", 0x80, 0x80, 0x10, -infinity}),
                         [](const ::testing::TestParamInfo<AccelCase>& info) { return std::string(info.param.name); });

using ProbeTest = DeviceTest;

TEST_F(ProbeTest, PluggedExtensionAnswers) {
  remote->plugExtension();
  ASSERT_TRUE(device.pollReport());  // the status report of the plug-in
  // Handling the status report already makes the device probe, so those reports are dropped before
  // the explicit probe is compared.
  world.clearSentReports();
  EXPECT_TRUE(device.probeExtension());
  EXPECT_TRUE(device.extensionActive);
  expectSent({{0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00}, {0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10}});
}

TEST_F(ProbeTest, WithoutExtensionTheRemoteAnswersErrorSeven) {
  // Starts as true to show that a failed probe clears a stale flag.
  device.extensionActive = true;
  EXPECT_FALSE(device.probeExtension());
  EXPECT_FALSE(device.extensionActive);
}

TEST_F(ProbeTest, FailedProbeWriteSendsNoRead) {
  world.failWrite();
  EXPECT_FALSE(device.probeExtension());
  // The count includes the failed attempt; a second write would be the read request.
  EXPECT_EQ(world.writes(), 1u);
}

// The status report is read while the calibration read waits; its probe is refused
// after its write went out, and the outer read still completes.
TEST_F(ProbeTest, StatusDuringAMemoryReadFailsTheInnerProbeOnly) {
  remote->plugExtension();
  world.clearSentReports();
  device.extensionActive = true;
  EXPECT_TRUE(device.readCalibration());
  EXPECT_FALSE(device.extensionActive);
  // The probe's write is there but its read request is not, because a read is already pending.
  EXPECT_EQ(hex(world.sentReports()), hex(reportsAtOwnLength({{0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07},
                                                    {0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00}})));
  EXPECT_EQ(device.accelCalibration.oneGX, 0x9A);
}

}  // namespace
