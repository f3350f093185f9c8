// The simulated remote's extension port: identifying a Nunchuk, a Classic Controller (Pro)
// and a MotionPlus, activating and deactivating the MotionPlus, their data in each data
// report, the four dots of both camera formats, and the battery in the status report.
#include <string>
#include <vector>

#include "SimWiimoteFixture.h"

namespace {

constexpr int extensionBit = 0x02;

class WiimoteExtensionTest : public WiimoteTest {
 protected:
  // Writes one byte and expects it acknowledged without error.
  void write(int block, int offset, int value) {
    send({0x16, 0x04, block, 0x00, offset, 0x01, value});
    WiiReport ack = next();
    ASSERT_EQ(ack[0], 0x22);
    EXPECT_EQ(ack[3], 0x16);
    EXPECT_EQ(ack[4], 0x00) << "write to " << block << ":" << offset;
  }
  // Reads count bytes: the data, or an empty list and the error in error.
  std::vector<int> read(int block, int offset, int count, int* error = nullptr) {
    send({0x17, 0x04, block, 0x00, offset, 0x00, count});
    WiiReport reply = next();
    EXPECT_EQ(reply[0], 0x21);
    if (error != nullptr) *error = reply[3] & 0x0F;
    if ((reply[3] & 0x0F) != 0) return {};
    return bytesOf(reply, 6, static_cast<std::size_t>((reply[3] >> 4) + 1));
  }
  void initialiseWithoutEncryption() {
    write(0xA4, 0xF0, 0x55);
    write(0xA4, 0xFB, 0x00);
  }
  // Activates a plugged MotionPlus and takes the status report that tells it.
  void activateMotionPlus(int mode) {
    write(0xA6, 0xF0, 0x55);
    write(0xA6, 0xFE, mode);
    WiiReport status = next();
    ASSERT_EQ(status[0], 0x20);
    EXPECT_EQ(status[3] & extensionBit, extensionBit);
  }
  void startReporting(int reportId) {
    send({0x12, 0x04, reportId});
  }
  // No status report among the reports due within the next 100 ms.
  bool noStatusDue() {
    for (const WiiReport& report : takeUntil(nowMs + 100)) {
      if (report[0] == 0x20) return false;
    }
    return true;
  }

  void setNunchuk() {
    remote.setNunchukStick(0x12, 0xE5);
    remote.setNunchukAccel(0x2A7, 0x1C6, 0x301);
    remote.setNunchukButtons(WiiNunchukC);
  }
  void setClassic() {
    remote.setClassicSticks(0x2B, 0x15, 0x1A, 0x07);
    remote.setClassicTriggers(0x13, 0x1E);
    remote.setClassicButtons(WiiClassicA | WiiClassicZL | WiiClassicUp | WiiClassicRight);
  }
  void setMotionPlus() {
    remote.setMotionPlusRates(0x2345, 0x1F00, 0x3FFF);
    remote.setMotionPlusSlow(true, false, true);
  }
};

struct IdentityCase {
  const char* name;
  SimExtensionKind kind;
  std::vector<int> identity;
};

class ExtensionIdentityTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(ExtensionIdentityTest, InitialisedWithoutEncryptionItNamesItself) {
  remote.plugExtension(GetParam().kind);
  EXPECT_EQ(next()[0], 0x20);
  initialiseWithoutEncryption();
  EXPECT_EQ(read(0xA4, 0xFA, 6), GetParam().identity);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExtensionIdentityTest,
    ::testing::Values(IdentityCase{"Nunchuk", SimExtensionKind::Nunchuk, {0x00, 0x00, 0xA4, 0x20, 0x00, 0x00}},
                      IdentityCase{"Classic", SimExtensionKind::Classic, {0x00, 0x00, 0xA4, 0x20, 0x01, 0x01}},
                      IdentityCase{"ClassicPro", SimExtensionKind::ClassicPro, {0x01, 0x00, 0xA4, 0x20, 0x01, 0x01}}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

TEST_F(WiimoteExtensionTest, OldStyleInitialisationStillAnswersTheProbe) {
  remote.plugExtension();
  next();
  write(0xA4, 0x40, 0x00);
  EXPECT_EQ(read(0xA4, 0x20, 16).size(), 16u);
}

TEST_F(WiimoteExtensionTest, NunchukCalibrationCarriesItsChecksums) {
  remote.plugExtension(SimExtensionKind::Nunchuk);
  next();
  initialiseWithoutEncryption();
  EXPECT_EQ(read(0xA4, 0x20, 16), (std::vector<int>{0x80, 0x80, 0x80, 0x00, 0xB4, 0xB4, 0xB4, 0x00, 0xE0, 0x20,
                                                    0x80, 0xE0, 0x20, 0x80, 0xF1, 0x46}));
}

TEST_F(WiimoteExtensionTest, InactiveMotionPlusSendsNoStatusAndAnswersInItsOwnBlock) {
  remote.plugMotionPlus();
  EXPECT_TRUE(noStatusDue());
  int error = 0;
  EXPECT_EQ(read(0xA6, 0xFA, 6), (std::vector<int>{0x00, 0x00, 0xA6, 0x20, 0x00, 0x05}));
  EXPECT_TRUE(read(0xA4, 0xFA, 6, &error).empty());
  EXPECT_EQ(error, 7);
}

TEST_F(WiimoteExtensionTest, MotionPlusWithoutItsInitialisationStaysInactive) {
  remote.plugMotionPlus();
  write(0xA6, 0xFE, 0x04);
  EXPECT_TRUE(noStatusDue());
  EXPECT_FALSE(remote.motionPlusActive());
}

struct ActivationCase {
  const char* name;
  bool nunchuk, classic;
  int mode;
};

class MotionPlusActivationTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<ActivationCase> {};

// The MotionPlus takes the extension's block and names itself there with its mode; its own
// block is gone, and 0x55 to the extension's F0 puts it back, seen as an unplug (and then
// as the plug of whatever is behind it).
TEST_P(MotionPlusActivationTest, TakesTheExtensionsPlaceUntilInitialisedAway) {
  const ActivationCase& c = GetParam();
  remote.plugMotionPlus();
  if (c.nunchuk || c.classic) {
    remote.plugExtension(c.nunchuk ? SimExtensionKind::Nunchuk : SimExtensionKind::Classic);
    EXPECT_EQ(next()[3] & extensionBit, extensionBit);
  }
  activateMotionPlus(c.mode);
  EXPECT_FALSE(remote.streaming());
  EXPECT_EQ(read(0xA4, 0xFA, 6), (std::vector<int>{0x00, 0x00, 0xA4, 0x20, c.mode, 0x05}));
  int error = 0;
  EXPECT_TRUE(read(0xA6, 0xFA, 6, &error).empty());
  EXPECT_EQ(error, 7);

  write(0xA4, 0xF0, 0x55);
  WiiReport unplug = next();
  ASSERT_EQ(unplug[0], 0x20);
  EXPECT_EQ(unplug[3] & extensionBit, 0);
  if (c.nunchuk || c.classic) {
    WiiReport plug = next();
    ASSERT_EQ(plug[0], 0x20);
    EXPECT_EQ(plug[3] & extensionBit, extensionBit);
    EXPECT_EQ(read(0xA4, 0xFA, 6)[5], c.nunchuk ? 0x00 : 0x01);
  }
  EXPECT_TRUE(noStatusDue());
  EXPECT_EQ(read(0xA6, 0xFA, 6), (std::vector<int>{0x00, 0x00, 0xA6, 0x20, 0x00, 0x05}));
}

INSTANTIATE_TEST_SUITE_P(Modes, MotionPlusActivationTest,
                         ::testing::Values(ActivationCase{"Alone", false, false, 0x04},
                                           ActivationCase{"NunchukPassThrough", true, false, 0x05},
                                           ActivationCase{"ClassicPassThrough", false, true, 0x07}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) {
                           return std::string(info.param.name);
                         });

// The six data bytes in report 0x35, one report after another (a MotionPlus passing an
// extension through alternates its own data with the extension's).
struct DataCase {
  const char* name;
  bool nunchuk, classic, motionPlus;
  int mode;
  std::vector<std::vector<int>> reports;
};

class ExtensionDataTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(ExtensionDataTest, SendsTheBitsTheDecodersRead) {
  const DataCase& c = GetParam();
  setNunchuk();
  setClassic();
  setMotionPlus();
  if (c.motionPlus) remote.plugMotionPlus();
  if (c.nunchuk || c.classic) {
    remote.plugExtension(c.nunchuk ? SimExtensionKind::Nunchuk : SimExtensionKind::Classic);
    next();
  }
  if (c.motionPlus) activateMotionPlus(c.mode);
  startReporting(0x35);
  for (const std::vector<int>& expected : c.reports) {
    WiiReport report = next();
    ASSERT_EQ(report[0], 0x35);
    EXPECT_EQ(bytesOf(report, 6, 6), expected);
    EXPECT_EQ(bytesOf(report, 12, 10), std::vector<int>(10, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExtensionDataTest,
    ::testing::Values(
        DataCase{"Nunchuk", true, false, false, 0, {{0x12, 0xE5, 0xA9, 0x71, 0xC0, 0x6D}}},
        DataCase{"Classic", false, true, false, 0, {{0xEB, 0x55, 0x47, 0x7E, 0x7F, 0x6E}}},
        DataCase{"Nothing", false, false, false, 0, {{0, 0, 0, 0, 0, 0}}},
        DataCase{"MotionPlusAlone", false, false, true, 0x04, {{0x45, 0x00, 0xFF, 0x8F, 0x7C, 0xFE}}},
        DataCase{"MotionPlusBesideANunchukNotPassedThrough", true, false, true, 0x04,
                 {{0x45, 0x00, 0xFF, 0x8F, 0x7D, 0xFE}, {0x45, 0x00, 0xFF, 0x8F, 0x7D, 0xFE}}},
        DataCase{"NunchukPassedThrough", true, false, true, 0x05,
                 {{0x45, 0x00, 0xFF, 0x8F, 0x7D, 0xFE}, {0x12, 0xE5, 0xA9, 0x71, 0xC1, 0x34},
                  {0x45, 0x00, 0xFF, 0x8F, 0x7D, 0xFE}}},
        DataCase{"ClassicPassedThrough", false, true, true, 0x07,
                 {{0x45, 0x00, 0xFF, 0x8F, 0x7D, 0xFE}, {0xEA, 0x55, 0x47, 0x7E, 0x7F, 0x6C}}}),
    [](const ::testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

TEST_F(WiimoteExtensionTest, ExtensionPluggedIntoAnActiveMotionPlusShowsOnlyInItsExtensionBit) {
  remote.plugMotionPlus();
  activateMotionPlus(0x05);
  startReporting(0x35);
  EXPECT_EQ(next()[10] & 0x01, 0);
  remote.plugExtension(SimExtensionKind::Nunchuk);
  WiiReport report = next();
  EXPECT_EQ(report[0], 0x35);
  EXPECT_EQ(report[10] & 0x01, 0x01);
  remote.unplugExtension();
  report = next();
  EXPECT_EQ(report[0], 0x35);
  EXPECT_EQ(report[10] & 0x01, 0);
}

TEST_F(WiimoteExtensionTest, UnpluggingAnActiveMotionPlusEmptiesThePortThenShowsWhatStaysBehind) {
  remote.plugMotionPlus();
  remote.plugExtension(SimExtensionKind::Classic);
  next();
  activateMotionPlus(0x07);
  remote.unplugMotionPlus();
  EXPECT_EQ(next()[3] & extensionBit, 0);
  EXPECT_EQ(next()[3] & extensionBit, extensionBit);
  EXPECT_EQ(read(0xA4, 0xFA, 6), (std::vector<int>{0x00, 0x00, 0xA4, 0x20, 0x01, 0x01}));
}

// Where each data report carries the extension's bytes (a Nunchuk's here) and how many.
struct LayoutCase {
  int reportId;
  std::size_t at, length;
};

class ExtensionLayoutTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ExtensionLayoutTest, CarriesTheExtensionBytesWhereTheReportHasThem) {
  const LayoutCase& c = GetParam();
  setNunchuk();
  remote.plugExtension(SimExtensionKind::Nunchuk);
  next();
  startReporting(c.reportId);
  WiiReport report = next();
  ASSERT_EQ(report[0], c.reportId);
  EXPECT_EQ(bytesOf(report, c.at, 6), (std::vector<int>{0x12, 0xE5, 0xA9, 0x71, 0xC0, 0x6D}));
  EXPECT_EQ(bytesOf(report, c.at + 6, c.length - 6), std::vector<int>(c.length - 6, 0));
}

INSTANTIATE_TEST_SUITE_P(Reports, ExtensionLayoutTest,
                         ::testing::Values(LayoutCase{0x32, 3, 8}, LayoutCase{0x34, 3, 19}, LayoutCase{0x35, 6, 16},
                                           LayoutCase{0x36, 13, 9}, LayoutCase{0x37, 16, 6},
                                           LayoutCase{0x3D, 1, 21}));

// Four dots, one unseen, in the format of the camera's mode wherever the report puts them.
struct DotsCase {
  const char* name;
  int cameraMode;
  int reportId;
  std::size_t at;
  std::vector<int> dots;
};

class CameraDotsTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(CameraDotsTest, PutsFourDotsInTheModesFormat) {
  const DotsCase& c = GetParam();
  programCamera(c.cameraMode);
  remote.setDot(0, 308, 530, 10);
  remote.setDot(2, 0xA1, 0x2FF, 3);
  remote.setDot(3, 0x300, 0x001, 15);
  startReporting(c.reportId);
  WiiReport report = next();
  ASSERT_EQ(report[0], c.reportId);
  EXPECT_EQ(bytesOf(report, c.at, c.dots.size()), c.dots);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CameraDotsTest,
    ::testing::Values(DotsCase{"ExtendedIn33", 0x03, 0x33, 6,
                               {0x34, 0x12, 0x9A, 0xFF, 0xFF, 0xFF, 0xA1, 0xFF, 0x83, 0x00, 0x01, 0x3F}},
                      DotsCase{"BasicIn36", 0x01, 0x36, 3, {0x34, 0x12, 0x9F, 0xFF, 0xFF, 0xA1, 0xFF, 0x83, 0x00, 0x01}},
                      DotsCase{"BasicIn37", 0x01, 0x37, 6, {0x34, 0x12, 0x9F, 0xFF, 0xFF, 0xA1, 0xFF, 0x83, 0x00, 0x01}},
                      DotsCase{"ExtendedCutTo37", 0x03, 0x37, 6,
                               {0x34, 0x12, 0x9A, 0xFF, 0xFF, 0xFF, 0xA1, 0xFF, 0x83, 0x00}},
                      DotsCase{"FullIsNotModelled", 0x05, 0x33, 6, std::vector<int>(12, 0xFF)}),
    [](const ::testing::TestParamInfo<DotsCase>& info) { return std::string(info.param.name); });

struct BatteryCase {
  int level;
  bool low;
  int flags;
};

class BatteryTest : public WiimoteExtensionTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(BatteryTest, StatusReportCarriesLevelAndLowFlag) {
  remote.setBatteryLevel(static_cast<std::uint8_t>(GetParam().level));
  remote.setBatteryLow(GetParam().low);
  send({0x11, 0x90});
  send({0x15, 0x00});
  WiiReport status = next();
  ASSERT_EQ(status[0], 0x20);
  EXPECT_EQ(status[3], GetParam().flags);
  EXPECT_EQ(status[6], GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, BatteryTest,
                         ::testing::Values(BatteryCase{0xC8, false, 0x90}, BatteryCase{0x05, true, 0x91},
                                           BatteryCase{0x00, true, 0x91}, BatteryCase{0xFF, false, 0x90}));

}  // namespace
