// The core on several threads, as Java calls it: one reader per remote, writes and close
// from others. The simulated bus holds a lock in each platform call, as in the virtual flavour.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "RemoteCoreFixture.h"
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

}  // namespace
