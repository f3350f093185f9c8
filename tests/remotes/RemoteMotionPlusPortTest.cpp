// An extension plugged into an active MotionPlus's own port or pulled out of it, over the
// simulated remote: the remote sends no status report then, only the MotionPlus's data tell,
// and the core starts the MotionPlus again in the mode that passes the extension through.
#include <ostream>
#include <vector>

#include "RemoteCoreFixture.h"

namespace {

// Starts a MotionPlus on a simulated remote, alone or with a Nunchuk in its port, then applies a
// list of port changes one by one and checks where the core ends up. The record must name the
// final combination, the last mode written must fit it, and the angular rate must still decode. A
// last quiet stretch shows that the core settles instead of writing modes over and over.
// startMotionPlus has to come before the changes, as it brings about the active state they act on.
enum class PortChange { PlugNunchuk, PlugClassic, Unplug };

struct PortCase {
  const char* name;
  bool startsWithNunchuk;  // in the MotionPlus's port when it is started
  std::vector<PortChange> changes;
  RemoteExtensionKind seen;
  std::uint8_t lastMode;  // the last mode written to 0x04A600FE
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PortCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PortCase& portCase, std::ostream* out) { *out << portCase.name; }

class RemoteMotionPlusPortTest : public RemoteCoreTest, public ::testing::WithParamInterface<PortCase> {
 protected:
  std::vector<int> modesWritten() const {
    std::vector<int> modes;
    for (const auto& write : memoryWrites()) {
      if (write.first == WiiLocationMotionPlusMode) modes.push_back(write.second);
    }
    return modes;
  }

  // The Nunchuk goes in and settles before the MotionPlus is added; the clock then moves one probe
  // interval so that the core looks and finds it. Returns void because the ASSERT macros need
  // that.
  void startMotionPlus(SimWiimote& remote, std::int64_t handle) {
    if (GetParam().startsWithNunchuk) remote.plugExtension(SimExtensionKind::Nunchuk);
    readReports(handle, 40);
    remote.plugMotionPlus();
    bus.advanceMs(remoteMotionPlusProbeIntervalMs);
    readReports(handle, 60);
    ASSERT_TRUE(remote.motionPlusActive());
    ASSERT_EQ(record.extension,
              GetParam().startsWithNunchuk ? RemoteExtensionMotionPlusNunchuk : RemoteExtensionMotionPlus);
  }
};

TEST_P(RemoteMotionPlusPortTest, FollowedIntoTheModeThatFits) {
  SimWiimote& remote = bus.addRemote();
  remote.setRoundTripMs(5);
  remote.setMotionPlusRates(8192 + 4096, 8192, 8192);
  remote.setMotionPlusSlow(true, true, true);
  remote.setNunchukStick(0x80, 0xE0);
  remote.setClassicSticks(32, 63, 16, 16);
  std::int64_t handle = openFirst();
  startMotionPlus(remote, handle);
  for (PortChange change : GetParam().changes) {
    if (change == PortChange::Unplug) {
      remote.unplugExtension();
    } else {
      remote.plugExtension(change == PortChange::PlugNunchuk ? SimExtensionKind::Nunchuk : SimExtensionKind::Classic);
    }
    // Each change gets its own 80 reports, so that a plug followed by an unplug has time to be
    // followed as two changes.
    readReports(handle, 80);
  }
  EXPECT_EQ(record.extension, GetParam().seen);
  EXPECT_TRUE(remote.motionPlusActive());
  // back() needs a non-empty list. The list still holds the mode from the start, so only its last
  // entry is compared: NunchukPulledOut begins with the Nunchuk pass-through and ends with
  // WiiMotionPlusAlone.
  ASSERT_FALSE(modesWritten().empty());
  EXPECT_EQ(modesWritten().back(), GetParam().lastMode);
  EXPECT_NE(record.flags & RemoteMotionPlusActive, 0u);
  EXPECT_FLOAT_EQ(record.angularRate[0], 4096 * 440.0f / 8192.0f);
  expectPassedThroughStick();

  // Settled: the MotionPlus is not started again while nothing changes.
  bus.clearSentReports();
  bus.advanceMs(2 * remoteMotionPlusProbeIntervalMs);
  readReports(handle, 60);
  EXPECT_EQ(modesWritten(), std::vector<int>{});
  EXPECT_EQ(record.extension, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RemoteMotionPlusPortTest,
    ::testing::Values(
        PortCase{"NunchukIntoALoneOne", false, {PortChange::PlugNunchuk}, RemoteExtensionMotionPlusNunchuk,
                 WiiMotionPlusNunchukPassThrough},
        PortCase{"ClassicIntoALoneOne", false, {PortChange::PlugClassic}, RemoteExtensionMotionPlusClassic,
                 WiiMotionPlusClassicPassThrough},
        PortCase{"NunchukPulledOut", true, {PortChange::Unplug}, RemoteExtensionMotionPlus, WiiMotionPlusAlone},
        PortCase{"NunchukInAndOutAgain", false, {PortChange::PlugNunchuk, PortChange::Unplug},
                 RemoteExtensionMotionPlus, WiiMotionPlusAlone},
        PortCase{"NunchukSwappedForAClassic", true, {PortChange::Unplug, PortChange::PlugClassic},
                 RemoteExtensionMotionPlusClassic, WiiMotionPlusClassicPassThrough},
        PortCase{"ClassicInOutAndANunchuk", false,
                 {PortChange::PlugClassic, PortChange::Unplug, PortChange::PlugNunchuk},
                 RemoteExtensionMotionPlusNunchuk, WiiMotionPlusNunchukPassThrough}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
