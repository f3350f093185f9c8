// The lock handed to the simulators: each platform call of the simulated HID bus waits for it,
// GetLastError does not, and without one the calls take none.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "SimWin32Api.h"
#include "SimWorldLock.h"

namespace {

constexpr std::chrono::milliseconds settle(50);

class SimWorldLockTest : public ::testing::Test {
 protected:
  void TearDown() override { guardSimulatedWorldWith(nullptr); }
  std::mutex world_;
};

TEST_F(SimWorldLockTest, APlatformCallWaitsWhileAnotherThreadHoldsTheLock) {
  guardSimulatedWorldWith(&world_);
  std::unique_lock<std::mutex> held(world_);
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    HANDLE heap = GetProcessHeap();
    EXPECT_NE(heap, nullptr);
    returned = true;
  });
  std::this_thread::sleep_for(settle);
  EXPECT_FALSE(returned) << "the call ran while the lock was held";
  held.unlock();
  caller.join();
  EXPECT_TRUE(returned);
}

TEST_F(SimWorldLockTest, GetLastErrorTakesNoLock) {
  guardSimulatedWorldWith(&world_);
  std::lock_guard<std::mutex> held(world_);
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    GetLastError();
    returned = true;
  });
  caller.join();
  EXPECT_TRUE(returned);
}

TEST_F(SimWorldLockTest, WithoutALockTheCallsTakeNone) {
  std::lock_guard<std::mutex> held(world_);
  EXPECT_NE(GetProcessHeap(), nullptr);
}

}  // namespace
