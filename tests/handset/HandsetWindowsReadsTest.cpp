// The report protocol over the Windows device file, where a read that finds nothing ends in a
// cancellation: a report that completes the read while the cancellation is on its way is
// decoded, not thrown away.
#include "HandsetDevice.h"
#include "SimBusFixture.h"

namespace {

TEST_F(SimBusTest, AReportCompletingDuringTheCancellationIsDecoded) {
  SimWiimote& remote = bus.addRemote();
  HandsetDevice device;
  ASSERT_TRUE(device.link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, 0));
  remote.numberDataReports(true);
  ASSERT_TRUE(device.startReporting());
  for (int i = 0; i < 4; ++i) device.pollReport();
  ASSERT_EQ(device.inReport[0], WiiInButtonsAccelIr);
  std::uint8_t last = device.accelRaw.x;
  bus.completeNextCancelledRead();
  unsigned cancelledBefore = bus.cancelledReads();
  ASSERT_TRUE(device.pollReport());
  // The poll's own report (10 ms later), then the one that came during the cancellation.
  EXPECT_EQ(static_cast<std::uint8_t>(device.accelRaw.x - last), 2);
  EXPECT_EQ(bus.cancelledReads(), cancelledBefore + 1) << "the read after it found nothing and was cancelled";
}

}  // namespace
