// The core on several threads, as Java calls it: one reader per remote, writes and close
// from others. The simulated bus holds a lock in each platform call, as in the virtual flavour.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "RemoteCoreFixture.h"
#include "RemoteMailbox.h"
#include "SimWorldLock.h"

namespace {

std::mutex world;

class RemoteThreadsTest : public RemoteCoreTest {
 protected:
  void SetUp() override {
    RemoteCoreTest::SetUp();
    guardSimulatedWorldWith(&world);
  }
  void TearDown() override {
    RemoteCoreTest::TearDown();
    guardSimulatedWorldWith(nullptr);
  }

  // Opens the first remote with its reading thread and waits for its first record.
  std::int64_t openReading(RemoteRecord& first) {
    std::int64_t handle = openFirst();
    EXPECT_TRUE(remoteStartReading(handle, "herd-remote-1"));
    while (remoteLatest(handle, 0, first) != remoteReadState) std::this_thread::yield();
    return handle;
  }
};

// A read that waits (the remote holds its input) ends with Gone when another thread closes.
TEST_F(RemoteThreadsTest, CloseOnAnotherThreadEndsAWaitingRead) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  {
    std::lock_guard<std::mutex> hold(world);
    bus.holdInput(true);
  }
  std::atomic<int> result{99};
  std::thread reader([&] {
    RemoteRecord waited;
    result = remoteRead(handle, waited, 3600LL * 1000000000LL);  // an hour of the bus's clock
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(result.load(), 99);
  remoteClose(handle);
  reader.join();
  EXPECT_EQ(result.load(), remoteReadGone);
}

// LEDs and rumble from another thread while the reader reads: each write gets its turn.
TEST_F(RemoteThreadsTest, WritesFromAnotherThreadWhileReading) {
  SimWiimote& remote = bus.addRemote();
  std::int64_t handle = openFirst();
  std::atomic<bool> stop{false};
  std::atomic<int> reports{0};
  std::thread reader([&] {
    RemoteRecord latest;
    while (!stop.load()) {
      if (remoteRead(handle, latest, 100000000) == remoteReadState) ++reports;
    }
  });
  while (reports.load() == 0) std::this_thread::yield();
  int taken = 0;
  for (int i = 0; i < 100; ++i) taken += remoteSetLeds(handle, static_cast<std::uint32_t>(i & 0x0F)) ? 1 : 0;
  int afterWrites = reports.load();
  while (reports.load() < afterWrites + 10) std::this_thread::yield();  // the reader goes on
  stop = true;
  reader.join();
  EXPECT_EQ(taken, 100);
  std::lock_guard<std::mutex> hold(world);
  EXPECT_EQ(remote.leds(), 99 & 0x0F);
}

// The handle's own reading thread: every record lands in the mailbox in order, and the
// set-up goes on as it does for a caller's reads (the record becomes whole). Over the simulated
// bus the remote streams as fast as the thread reads, so the taker may fall behind the ring:
// what it does not get is counted, never skipped unsaid or given twice.
TEST_F(RemoteThreadsTest, TheReadingThreadPublishesEveryRecordInOrder) {
  bus.addRemote();
  std::int64_t handle = openFirst();
  ASSERT_TRUE(remoteStartReading(handle, "herd-remote-1"));
  EXPECT_FALSE(remoteStartReading(handle, "herd-remote-1")) << "one reading thread a handle";
  std::int64_t after = 0;
  RemoteRecord batch[remoteMailboxCapacity];
  std::uint32_t whole = RemoteHasData | RemoteHasAcceleration | RemoteBatteryKnown;
  RemoteRecord newest = {};
  while ((newest.flags & whole) != whole) {
    std::int64_t missed = 0;
    std::int32_t taken = remoteTake(handle, after, batch, remoteMailboxCapacity, 1000000000LL, missed);
    ASSERT_GT(taken, 0);
    std::int32_t copied = taken < remoteMailboxCapacity ? taken : remoteMailboxCapacity;
    for (std::int32_t i = 0; i < copied; ++i) {
      EXPECT_EQ(batch[i].sequence, after + 1 + missed + i) << "each once, in order, a gap only as counted";
    }
    newest = batch[copied - 1];
    after = newest.sequence;
  }
  RemoteRecord latest = {};
  EXPECT_EQ(remoteLatest(handle, 0, latest), remoteReadState);
  EXPECT_GE(latest.sequence, after);
}

// Closing while the thread waits for a report that never comes: close returns once the
// thread has ended, and the mailbox then says Gone to a waiting taker.
TEST_F(RemoteThreadsTest, CloseEndsTheReadingThreadWhileItWaits) {
  bus.addRemote();
  RemoteRecord latest = {};
  std::int64_t handle = openReading(latest);
  {
    std::lock_guard<std::mutex> hold(world);
    bus.holdInput(true);
  }
  std::atomic<int> taken{99};
  std::thread taker([&] {
    std::int64_t missed = 0;
    taken = remoteTake(handle, 1LL << 40, nullptr, 0, 3600LL * 1000000000LL, missed);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(taken.load(), 99);
  remoteClose(handle);
  taker.join();
  EXPECT_EQ(taken.load(), remoteReadGone);
  EXPECT_EQ(remoteLatest(handle, 1LL << 40, latest), remoteReadGone);
  std::lock_guard<std::mutex> hold(world);
  EXPECT_GE(sent(WiiOutReportingMode, 0x00, WiiInButtons), 1u) << "buttons-only reporting at close";
}

// A remote unplugged while its thread reads: the thread ends by itself and the mailbox says
// Gone once the records before it are taken.
TEST_F(RemoteThreadsTest, AnUnpluggedRemoteEndsItsReadingThread) {
  SimWiimote& remote = bus.addRemote();
  RemoteRecord latest = {};
  std::int64_t handle = openReading(latest);
  {
    std::lock_guard<std::mutex> hold(world);
    bus.unplug(remote);
  }
  std::int64_t after = 0;
  std::int32_t taken = 0;
  RemoteRecord batch[remoteMailboxCapacity];
  while ((taken = [&] {
            std::int64_t missed = 0;
            return remoteTake(handle, after, batch, remoteMailboxCapacity, 10000000000LL, missed);
          }()) > 0) {
    after = batch[(taken < remoteMailboxCapacity ? taken : remoteMailboxCapacity) - 1].sequence;
  }
  EXPECT_EQ(taken, remoteReadGone);
}

// Over the simulated bus a slice that finds nothing costs no real time; a reading thread that
// started while the remote was silent must not race through the set-up's waits (calibration
// given up, acceleration never decoded) before the remote speaks again.
TEST_F(RemoteThreadsTest, AThreadStartedOnASilentRemoteStillSetsItUp) {
  bus.addRemote();
  std::vector<std::string> paths = listed();
  {
    std::lock_guard<std::mutex> hold(world);
    bus.holdInput(true);
  }
  std::int64_t handle = open(paths[0]);
  ASSERT_TRUE(remoteStartReading(handle, "herd-remote-1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  {
    std::lock_guard<std::mutex> hold(world);
    bus.holdInput(false);
  }
  RemoteRecord latest = {};
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((latest.flags & RemoteHasAcceleration) == 0 && std::chrono::steady_clock::now() < end) {
    std::int64_t missed = 0;
    remoteTake(handle, latest.sequence, nullptr, 0, 100000000LL, missed);
    remoteLatest(handle, latest.sequence, latest);
  }
  EXPECT_NE(latest.flags & RemoteHasAcceleration, 0u) << "report " << latest.reportId;
}

// A writer on another thread gets the device between the reading thread's slices.
TEST_F(RemoteThreadsTest, AWriterOnAnotherThreadGetsItsTurnBesideTheReadingThread) {
  SimWiimote& remote = bus.addRemote();
  RemoteRecord latest = {};
  std::int64_t handle = openReading(latest);
  int taken = 0;
  for (int i = 0; i < 50; ++i) taken += remoteSetLeds(handle, static_cast<std::uint32_t>(i & 0x0F)) ? 1 : 0;
  std::int64_t after = latest.sequence;
  std::int64_t missed = 0;
  EXPECT_GT(remoteTake(handle, after, nullptr, 0, 1000000000LL, missed), 0) << "the thread reads on";
  EXPECT_EQ(taken, 50);
  std::lock_guard<std::mutex> hold(world);
  EXPECT_EQ(remote.leds(), 49 & 0x0F);
}

// A handle that reuses a freed slot gives none of the records its last remote left there.
TEST_F(RemoteThreadsTest, AReusedSlotGivesNothingOfTheRemoteBefore) {
  bus.addRemote();
  RemoteRecord latest = {};
  std::int64_t first = openReading(latest);
  remoteRelease(first);
  handles.clear();
  std::int64_t again = openFirst();
  ASSERT_NE(again, 0);
  ASSERT_NE(again, first);
  EXPECT_EQ(remoteLatest(again, 0, latest), remoteReadNothing);
  std::int64_t missed = 0;
  EXPECT_EQ(remoteTake(again, 0, nullptr, 0, 0, missed), 0);
  EXPECT_EQ(remoteLatest(first, 0, latest), remoteReadGone) << "the stale handle reaches nothing";
}

// LEDs and rumble asked for while the thread reads reach the remote between its slices, and
// the asker does not wait for the device.
TEST_F(RemoteThreadsTest, WishesReachTheRemoteBetweenSlices) {
  SimWiimote& remote = bus.addRemote();
  RemoteRecord latest = {};
  std::int64_t handle = openReading(latest);
  EXPECT_TRUE(remoteWishLeds(handle, 0x9));
  EXPECT_TRUE(remoteWishRumble(handle, true));
  for (;;) {
    std::int64_t known = latest.sequence;
    std::int64_t missed = 0;
    remoteTake(handle, known, nullptr, 0, 1000000000LL, missed);
    remoteLatest(handle, known, latest);
    if (latest.leds == 0x9 && (latest.flags & RemoteRumbling) != 0) break;
  }
  {
    std::lock_guard<std::mutex> hold(world);
    EXPECT_EQ(remote.leds(), 0x9);
    EXPECT_TRUE(remote.rumble());
  }
  remoteClose(handle);
  std::lock_guard<std::mutex> hold(world);
  EXPECT_FALSE(remote.rumble()) << "close switches it off";
  EXPECT_FALSE(remoteWishLeds(1LL << 20, 1)) << "a stale handle";
}

}  // namespace
