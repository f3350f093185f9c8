// The backlog of input reports a kernel keeps per handle: a poll takes its one report and then
// every report already waiting, so that values come from the newest report, however rarely
// the caller polls; the draining is bounded.
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace {

class BacklogTest : public DeviceTest {
 protected:
  // Reporting on with numbered reports, the set-up's answers read: the remote streams one
  // data report every 10 ms from here on.
  void startNumbered() {
    remote->numberDataReports(true);
    ASSERT_TRUE(device.startReporting());
    for (int i = 0; i < 4; ++i) device.pollReport();
    ASSERT_EQ(device.inReport[0], 0x33);
  }
  // How many reports after the one decoded before the value now decoded is.
  std::uint8_t reportsSince(std::uint8_t number) const { return static_cast<std::uint8_t>(device.accelRaw.x - number); }
};

struct QueueCase {
  const char* name;
  std::size_t capacity;
  bool dropOldest;
  std::uint8_t newestQueued;  // the newest report left in the queue after 1 s, counted from the last one read
};

class BacklogQueueTest : public BacklogTest, public ::testing::WithParamInterface<QueueCase> {};

// A caller away for 1 s finds the queue full: Windows' HID class keeps the newest 32
// reports, hidraw the oldest 64 (it drops what arrives while the queue is full). One poll
// takes them all and decodes the newest.
TEST_P(BacklogQueueTest, OnePollAfterALongPauseDecodesTheNewestQueuedReport) {
  const QueueCase& c = GetParam();
  world.queueInput(c.capacity, c.dropOldest);
  startNumbered();
  std::uint8_t last = device.accelRaw.x;
  world.advanceMs(1000);
  unsigned readsBefore = world.reads();
  std::uint64_t before = world.nowMs();
  ASSERT_TRUE(device.pollReport());
  EXPECT_EQ(reportsSince(last), c.newestQueued);
  EXPECT_EQ(world.reads() - readsBefore, c.capacity + 1) << "every queued report, then one that found none";
  EXPECT_EQ(world.nowMs(), before) << "the poll waited although reports were waiting";
}

INSTANTIATE_TEST_SUITE_P(Kernels, BacklogQueueTest,
                         ::testing::Values(QueueCase{"WindowsKeepsTheNewest32", 32, true, 100},
                                           QueueCase{"HidrawKeepsTheOldest64", 64, false, 64}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// Callers at 30 and at 60 polls a second, against a remote streaming at 100 Hz into a queue
// as deep as hidraw's: every value comes from the newest report sent.
TEST_F(BacklogTest, SlowCallersGetTheNewestReportEveryTime) {
  world.queueInput(64, false);
  startNumbered();
  std::uint8_t first = device.accelRaw.x;
  std::uint64_t firstAtMs = world.nowMs();  // when that report was sent
  for (std::uint64_t periodMs : {33u, 16u}) {
    for (int frame = 0; frame < 100; ++frame) {
      world.advanceMs(periodMs);
      device.pollReport();
      std::uint64_t sent = (world.nowMs() - firstAtMs) / SimWiimote::streamIntervalMs;
      EXPECT_EQ(reportsSince(first), static_cast<std::uint8_t>(sent)) << "period " << periodMs << " ms, frame " << frame;
    }
  }
}

// A remote flooding faster than it can be read does not hold the call: after its one report
// a poll takes at most backlogReadLimit more.
TEST_F(BacklogTest, DrainingIsBounded) {
  for (int i = 0; i < 200; ++i) world.scriptInput(report22({0x30}));
  device.pollReport();
  EXPECT_EQ(world.scriptedInputLeft(), 200u - 1u - static_cast<unsigned>(backlogReadLimit));
}

// Reports of every kind in the backlog are dispatched in order: a read answer queued behind
// data reports completes the memory read.
TEST_F(BacklogTest, AnswersInTheBacklogAreDispatchedInOrder) {
  world.queueInput(64, false);
  startNumbered();
  std::uint8_t dest[7] = {};
  ASSERT_TRUE(device.requestMemoryRead(0x16, 7, dest));
  world.advanceMs(200);
  device.pollReport();
  EXPECT_EQ(device.memReadState, MemReadDone);
  EXPECT_EQ(dest[0], 0x80);
}

}  // namespace
