// A HandsetDevice whose link holds a simulated remote at the device layer's seam, with the
// record of output reports empty.
#ifndef TESTS_HANDSET_DEVICEFIXTURE_H
#define TESTS_HANDSET_DEVICEFIXTURE_H

#include "HandsetDevice.h"
#include "SimDevicesFixture.h"

class DeviceTest : public SimDevicesTest {
 protected:
  void SetUp() override {
    SimDevicesTest::SetUp();
    remote = &world.addRemote();
    ASSERT_TRUE(device.link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, 0));
  }

  // Puts a report into the input buffer as if it had just been read.
  void received(const SimBytes& report) {
    for (std::size_t i = 0; i < reportSize; ++i) device.inReport[i] = report[i];
    device.inReportFresh = true;
    device.inReportLength = reportSize;
    device.inReportEverRead = true;
  }

  HandsetDevice device;
  SimWiimote* remote = nullptr;
};

#endif
