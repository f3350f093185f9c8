// The core beside the kernel's driver on the same remote: the driver's reads and writes
// answer to both, and the core's set-up still ends with the extension identified.
#include "RemoteCoreFixture.h"
#include "SimKernelDriver.h"

namespace {

class RemoteBesideKernelDriverTest : public RemoteCoreTest {
 protected:
  // Reads one report at a time until the core has written value (any, when -1) to location,
  // at most n reads.
  bool readUntilWritten(std::int64_t handle, std::uint32_t location, int n, int value = -1) {
    for (int i = 0; i < n; ++i) {
      for (const auto& write : memoryWrites()) {
        if (write.first == location && (value < 0 || write.second == value)) return true;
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

// The driver's status request and mode come while the core is half-way through the camera's
// sequence: the sequence starts again from its beginning, so the camera ends enabled.
TEST_F(RemoteBesideKernelDriverTest, DriversModeInTheMiddleOfTheCameraSequenceLeavesTheCameraOn) {
  SimWiimote& remote = bus.addRemote();
  SimKernelDriver driver(remote, bus);
  remote.setDot(0, 100, 200, 3);
  // Answers take a Bluetooth round trip, so data reports of our mode come between them.
  remote.setRoundTripMs(15);
  std::int64_t handle = openFirst();
  readReports(handle, 20);
  remote.plugExtension(SimExtensionKind::Nunchuk);
  ASSERT_TRUE(readUntilWritten(handle, WiiLocationExtensionInitSecond, 40));
  bus.clearSentReports();
  ASSERT_TRUE(readUntilWritten(handle, WiiLocationCameraEnable, 40, WiiCameraEnableFirst));
  driver.requestStatusAndSetItsMode();
  readReports(handle, 60);
  EXPECT_TRUE(remote.cameraReady());
  EXPECT_EQ(remote.dataReportId(), WiiInButtonsAccelIrExtension);
  EXPECT_EQ(record.extension, RemoteExtensionNunchuk);
  EXPECT_FLOAT_EQ(record.dots[0].x, 100.0f);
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
