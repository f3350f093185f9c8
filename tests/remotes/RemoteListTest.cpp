// Listing and opening: silent and failing devices are passed over, a remote open through
// the core is listed without being asked, and cannot be opened twice.
#include "RemoteCoreFixture.h"

namespace {

TEST_F(RemoteCoreTest, ListPassesOverEmptySlotsSilentRemotesAndOtherDevices) {
  bus.addRemote(SimFault::EmptySlot);
  bus.addRemote().setSilent(true);
  bus.addDevice(0x046D, 0xC52B);
  bus.addRemote(SimFault::CannotOpen);
  bus.addRemote(SimFault::None, SimHidBus::wiimotePlusProductId);
  std::vector<std::string> paths = listed();
  ASSERT_EQ(paths.size(), 1u);
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  remoteRead(handle, record, 100000000);
  EXPECT_EQ(record.productId, 0x0330u);
  EXPECT_EQ(bus.outstanding().devices, 1);
}

TEST_F(RemoteCoreTest, OpenRemoteIsListedWithoutAStatusRequest) {
  bus.addRemote();
  bus.addRemote();
  std::vector<std::string> before = listed();
  ASSERT_EQ(before.size(), 2u);
  std::int64_t handle = open(before[0]);
  ASSERT_NE(handle, 0);
  readReports(handle, 20);
  bus.clearSentReports();
  EXPECT_EQ(listed(), before);
  EXPECT_EQ(sent(WiiOutStatusRequest), 1u);  // the other remote's probe only
}

TEST_F(RemoteCoreTest, PathOpenAlreadyIsRefusedUntilClosed) {
  bus.addRemote();
  std::vector<std::string> paths = listed();
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(remoteOpen(paths[0].c_str()), 0);
  remoteClose(handle);
  EXPECT_NE(open(paths[0]), 0);
}

TEST_F(RemoteCoreTest, PathThatIsNoRemoteIsRefused) {
  bus.addRemote();
  EXPECT_EQ(remoteOpen("\\\\?\\hid#nothing"), 0);
  EXPECT_EQ(bus.outstanding().devices, 0);
}

// Four remotes streaming at 100 Hz into kernel-sized queues, read in turn on one thread:
// every data report of each arrives, in order (each one's X byte is its number).
TEST_F(RemoteCoreTest, FourRemotesAt100HzLoseNoReport) {
  bus.queueInput(64, false);
  for (int i = 0; i < 4; ++i) bus.addRemote().numberDataReports(true);
  std::vector<std::string> paths = listed();
  ASSERT_EQ(paths.size(), 4u);
  std::int64_t four[4];
  for (int i = 0; i < 4; ++i) ASSERT_NE(four[i] = open(paths[i]), 0);
  int last[4] = {-1, -1, -1, -1};
  int counted[4] = {};
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(remoteRead(four[i], record, 100000000), remoteReadState);
      if (record.reportId != WiiInButtonsAccelIr || (record.flags & RemoteHasAcceleration) == 0) continue;
      // X byte n, no low bits: g = (4n - 512) / 104 with the simulated calibration.
      int number = static_cast<int>(std::lround((record.acceleration[0] * 104.0f + 512.0f) / 4.0f));
      if (last[i] >= 0) {
        ASSERT_EQ(number, (last[i] + 1) % 256) << "remote " << i << " round " << round;
      }
      last[i] = number;
      ++counted[i];
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_GT(counted[i], 1500) << "remote " << i;
}

}  // namespace
