// A HandsetDevice whose link holds a simulated remote, with the bus's record emptied.
#ifndef TESTS_HANDSET_DEVICEFIXTURE_H
#define TESTS_HANDSET_DEVICEFIXTURE_H

#include "HandsetDevice.h"
#include "SimBusFixture.h"

class DeviceTest : public SimBusTest {
 protected:
  void SetUp() override {
    SimBusTest::SetUp();
    remote = &bus.addRemote();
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
