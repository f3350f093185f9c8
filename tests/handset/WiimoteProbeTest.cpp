// The status probe at the device layer's seam: a device counts as a remote only when it
// answers a status request; an adapter's empty slot (its write fails) costs no read, a
// remote switched off (it takes the write, never answers) costs the probe's wait, and a
// remote another program keeps streaming answers behind its data reports.
#include <string>

#include "HandsetDevice.h"
#include "SimDevicesFixture.h"
#include "WiimoteProbe.h"

namespace {

const HidMatch remotes{wiimoteVendorId, wiimoteProductIds, wiimoteProductIdCount};

struct ProbeCase {
  const char* name;
  const char* layout;  // per listed match: R a remote, E an empty slot, O a remote switched off
  int answering;       // the remote (counted among R and O) that index 0 opens; -1 for none
  std::uint64_t waitedMs;
  unsigned reads;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class ProbeSearchTest : public SimDevicesTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeSearchTest, OpensTheFirstMatchThatAnswers) {
  const ProbeCase& c = GetParam();
  for (const char* kind = c.layout; *kind != '\0'; ++kind) {
    if (*kind == 'E') {
      world.addEmptySlot();
    } else {
      world.addRemote().setSilent(*kind == 'O');
    }
  }
  HidDevice device;
  bool opened = hidOpenMatch(device, remotes, 0, wiimoteAnswers);
  EXPECT_EQ(opened, c.answering >= 0);
  EXPECT_EQ(world.nowMs(), c.waitedMs);
  EXPECT_EQ(world.reads(), c.reads);
  EXPECT_EQ(world.openHandles(), opened ? 1 : 0) << "every other match probed was closed";
  if (!opened) return;
  const std::uint8_t allLeds[WiiReportMaxLength] = {WiiOutLeds, 0xF0};
  ASSERT_TRUE(hidWrite(device, allLeds, wiiOutputLength(WiiOutLeds), WiiReportMaxLength));
  EXPECT_EQ(world.remote(c.answering).leds(), 0x0F);
  EXPECT_TRUE(hidClose(device));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProbeSearchTest,
    ::testing::Values(ProbeCase{"ARemote", "R", 0, 0, 1}, ProbeCase{"EmptySlotsAlone", "EEEE", -1, 0, 0},
                      ProbeCase{"EmptySlotsBeforeARemote", "EER", 0, 0, 1},
                      ProbeCase{"SwitchedOffBeforeARemote", "OR", 1, wiimoteProbeWaitMs, 2},
                      ProbeCase{"DolphinBarWithTheThirdSlotFilled", "EEOR", 1, wiimoteProbeWaitMs, 2},
                      ProbeCase{"SwitchedOffAlone", "O", -1, wiimoteProbeWaitMs, 1}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

// Another program has the remote streaming: the answer comes behind data reports, which the
// probe passes over; the status request goes at its own length.
TEST_F(SimDevicesTest, AStreamingRemoteAnswersBehindItsDataReports) {
  SimWiimote& remote = world.addRemote();
  world.queueInput(64, false);
  HidDeviceInfo listed[1];
  ASSERT_EQ(hidListDevices(remotes, listed, 1), 1);
  HidDevice device;
  ASSERT_TRUE(hidOpenPath(device, listed[0].path));
  const std::uint8_t streaming[] = {WiiOutReportingMode, WiiFlagEnable, WiiInButtonsAccel};
  remote.receiveOutputReport(streaming, sizeof(streaming), world.nowMs());
  world.advanceMs(100);
  EXPECT_TRUE(wiimoteAnswers(device));
  EXPECT_GT(world.reads(), 1u) << "no data report was passed over";
  expectSent({{WiiOutStatusRequest, 0x00}});
  EXPECT_TRUE(hidClose(device));
}

}  // namespace
