// hidClose on another thread while a read waits, in the Windows device file over the simulated
// bus: the read ends at once with hidReadFailed instead of at its time-out, the reading
// thread's own CancelIo cancels its request (another thread's would not), and the handles
// are released only after the read has left them.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "HidDevice.h"
#include "SimBusFixture.h"
#include "SimWorldLock.h"

namespace {

constexpr std::uint16_t product = SimHidBus::wiimoteProductId;
const HidMatch remotes{SimHidBus::nintendoVendorId, &product, 1};
// Far longer than the test may take: a read that ends sooner was ended by the close.
constexpr std::uint32_t longTimeoutMs = 60000;

// Until a wait blocks in real time, a few seconds at most.
bool awaitBlockedWait() {
  for (int i = 0; i < 5000 && SimHidBus::blockedWaits() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return SimHidBus::blockedWaits() != 0;
}

class CloseDuringReadTest : public SimBusTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SimBusTest::SetUp();
    bus.addRemote();
    ASSERT_TRUE(hidOpenMatch(device, remotes, 0));
    bus.holdInput(true);
    guardSimulatedWorldWith(&world);
    bus.blockIdleWaits(true);
  }
  void TearDown() override {
    bus.blockIdleWaits(false);
    guardSimulatedWorldWith(nullptr);
    SimBusTest::TearDown();
  }

  std::mutex world;  // the two threads' platform calls take turns
  HidDevice device;
};

// With and without a cancellation that Windows finishes only after CancelIo has returned.
TEST_P(CloseDuringReadTest, EndsTheWaitingReadAtOnceAndReleasesEveryHandleAfterIt) {
  bus.finishCancellationsLate(GetParam());
  std::uint8_t buffer[22];
  for (std::uint8_t& byte : buffer) byte = 0xEE;
  std::int32_t got = 0;
  std::thread reader([&] { got = hidRead(device, buffer, sizeof(buffer), longTimeoutMs); });
  ASSERT_TRUE(awaitBlockedWait());
  EXPECT_TRUE(hidClose(device));
  reader.join();
  EXPECT_EQ(got, hidReadFailed);
  EXPECT_LT(bus.nowMs(), longTimeoutMs) << "the read waited out its time-out";
  EXPECT_EQ(bus.cancelledReads(), 1u);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_FALSE(hidIsOpen(device));
  expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(Cancellations, CloseDuringReadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "FinishedLate" : "FinishedInCancelIo");
                         });

// A read after the close has begun does not start; the device stays closed.
TEST_F(SimBusTest, ReadAndWriteAfterCloseCallNoPlatformOperation) {
  bus.addRemote();
  HidDevice device;
  ASSERT_TRUE(hidOpenMatch(device, remotes, 0));
  ASSERT_TRUE(hidClose(device));
  unsigned calls = bus.totalCalls();
  std::uint8_t buffer[22] = {0x11};
  EXPECT_EQ(hidRead(device, buffer, sizeof(buffer), 50), hidReadFailed);
  EXPECT_FALSE(hidWrite(device, buffer, 2, 22));
  EXPECT_FALSE(hidClose(device));
  EXPECT_EQ(bus.totalCalls(), calls);
}

// The simulated bus's CancelIo, as Windows documents it: it cancels the requests the calling
// thread started on the handle, and leaves another thread's pending.
TEST_F(SimBusTest, CancelIoCancelsOnlyTheCallingThreadsRequests) {
  bus.addRemote();
  bus.holdInput(true);
  HidDevice device;
  ASSERT_TRUE(hidOpenMatch(device, remotes, 0));
  std::uint8_t buffer[22] = {};
  OVERLAPPED& record = device.overlapped;
  ASSERT_FALSE(ReadFile(device.deviceHandle, buffer, sizeof(buffer), nullptr, &record));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  std::thread other([&] { EXPECT_TRUE(CancelIo(device.deviceHandle)); });
  other.join();
  EXPECT_FALSE(HasOverlappedIoCompleted(&record)) << "another thread's CancelIo cancelled the read";
  EXPECT_EQ(bus.cancelledReads(), 0u);
  EXPECT_TRUE(CancelIo(device.deviceHandle));
  EXPECT_TRUE(HasOverlappedIoCompleted(&record));
  EXPECT_EQ(bus.cancelledReads(), 1u);
  EXPECT_TRUE(hidClose(device));
}

// WaitForMultipleObjects gives the lowest index of the events set, and fails on a null handle.
TEST_F(SimBusTest, WaitForMultipleObjectsGivesTheFirstEventSet) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "");
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, "");
  HANDLE both[2] = {first, second};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_TIMEOUT);
  EXPECT_EQ(bus.nowMs(), 10u);
  EXPECT_TRUE(SetEvent(second));
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(SetEvent(first));
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "a manual-reset event stays set";
  HANDLE withNull[2] = {first, nullptr};
  EXPECT_EQ(WaitForMultipleObjects(2, withNull, FALSE, 10), WAIT_FAILED);
  EXPECT_EQ(bus.nowMs(), 10u);
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(CloseHandle(second));
  expectNothingHeld();
}

}  // namespace
