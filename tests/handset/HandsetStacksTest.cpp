// Output reports on the Windows HID stacks people have: each report written at its own
// length; on a stack that refuses short writes, the padded report through
// HidD_SetOutputReport, the form kept for the device. init succeeds on each.
#include <string>
#include <vector>

#include "HandsetDevice.h"
#include "SimBusFixture.h"

namespace {

struct StackCase {
  const char* name;
  SimStack stack;
  bool padded;          // every report reaches the remote at 22 bytes
  bool viaSetReport;    // the reports go through HidD_SetOutputReport
  unsigned writeFiles;  // WriteFile calls of the whole set-up
};

class StackTest : public SimBusTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackTest, InitSucceedsAndTheRemoteStreamsWithItsCamera) {
  const StackCase& c = GetParam();
  bus.useStack(c.stack);
  SimWiimote& remote = bus.addRemote();
  HandsetDevice device;
  ASSERT_TRUE(device.connect(0));
  ASSERT_TRUE(device.startReporting());
  EXPECT_EQ(remote.dataReportId(), 0x33);
  EXPECT_TRUE(remote.continuous());
  EXPECT_TRUE(remote.cameraReady());
  ASSERT_FALSE(bus.sentReports().empty());
  for (const SimBytes& sent : bus.sentReports()) {
    EXPECT_EQ(sent.size(), c.padded ? 22u : wiiOutputLength(sent[0])) << hex(sent);
  }
  EXPECT_EQ(bus.setOutputReports() != 0, c.viaSetReport);
  EXPECT_EQ(bus.calls(SimCall::WriteFile), c.writeFiles == 0 ? bus.sentReports().size() : c.writeFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, StackTest,
    ::testing::Values(StackCase{"PadsWrites", SimStack::PadsWrites, true, false, 0},
                      StackCase{"PassesLengths", SimStack::PassesLengths, false, false, 0},
                      // One refused write, then every report through HidD_SetOutputReport.
                      StackCase{"RefusesShortWrites", SimStack::RefusesShortWrites, false, true, 1}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

// Where HidD_SetOutputReport fails too, the padded report is written; the form that worked is
// kept, so the refused short write is tried once only.
TEST_F(SimBusTest, PaddedWriteIsTheLastFormAndIsKept) {
  bus.useStack(SimStack::RefusesShortWrites);
  bus.addRemote();
  bus.failEveryCall(SimCall::HidD_SetOutputReport);
  HidLink link;
  const std::uint16_t product = SimHidBus::wiimoteProductId;
  ASSERT_TRUE(link.open(&product, 1, SimHidBus::nintendoVendorId, 0));
  std::uint8_t report[22] = {0x11, 0x01};
  EXPECT_TRUE(link.write(report, 2, 22));
  EXPECT_TRUE(link.write(report, 2, 22));
  EXPECT_EQ(bus.calls(SimCall::WriteFile), 3u) << "one refused, then two padded";
  EXPECT_EQ(bus.calls(SimCall::HidD_SetOutputReport), 1u);
  ASSERT_EQ(bus.sentReports().size(), 2u);
  EXPECT_EQ(bus.sentReports()[0].size(), 22u);
}

}  // namespace
