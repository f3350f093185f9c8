// The core beside the kernel's driver on the same remote: the driver's reads and writes
// answer to both, and the core's set-up still ends with the extension identified.
#include "RemoteCoreFixture.h"
#include "SimKernelDriver.h"

namespace {

class RemoteBesideKernelDriverTest : public RemoteCoreTest {
 protected:
  // Reads one report at a time until the core has written to location, at most n reads.
  bool readUntilWritten(std::int64_t handle, std::uint32_t location, int n) {
    for (int i = 0; i < n; ++i) {
      for (const auto& write : memoryWrites()) {
        if (write.first == location) return true;
      }
      remoteRead(handle, record, 100000000);
    }
    return false;
  }
};

// The driver's MotionPlus look goes out between the core's extension start and its identity
// read: its "no device" at 0x00FA comes first and must not end the core's read.
TEST_F(RemoteBesideKernelDriverTest, DriversMotionPlusLookDoesNotHideTheNunchuk) {
  SimWiimote& remote = bus.addRemote();
  SimKernelDriver driver(remote, bus);
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  remote.plugExtension(SimExtensionKind::Nunchuk);
  ASSERT_TRUE(readUntilWritten(handle, WiiLocationExtensionInitSecond, 40));
  driver.probeMotionPlus();
  readReports(handle, 60);
  EXPECT_EQ(record.extension, RemoteExtensionNunchuk);
  EXPECT_EQ(remote.cameraMode(), WiiCameraModeBasic);
  EXPECT_NE(record.flags & RemoteHasExtensionData, 0u);
}

// The driver's timer keeps looking for a MotionPlus every few reads all along.
TEST_F(RemoteBesideKernelDriverTest, NunchukIdentifiedWhileTheDriverKeepsLooking) {
  SimWiimote& remote = bus.addRemote();
  SimKernelDriver driver(remote, bus);
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  remote.plugExtension(SimExtensionKind::Nunchuk);
  driver.startExtension();
  for (int i = 0; i < 80; ++i) {
    if (i % 3 == 0) driver.probeMotionPlus();
    remoteRead(handle, record, 100000000);
  }
  readReports(handle, 20);
  EXPECT_EQ(record.extension, RemoteExtensionNunchuk);
  EXPECT_NE(record.flags & RemoteHasExtensionData, 0u);
}

}  // namespace
