// The output reports, byte for byte, and the sequences that compose them.
#include <functional>
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace {

using Reports = std::vector<std::vector<int>>;

// One row of the table: prepare puts the device in the state the call needs, send makes the call,
// and expected lists the leading bytes of each report that must go out, in order. The rumble bit
// is left out here and added by atOwnLength.
struct OutputCase {
  const char* name;
  std::function<void(HandsetDevice&)> prepare;
  std::function<bool(HandsetDevice&)> send;
  Reports expected;  // with rumble off
};

// Used by GoogleTest to show the case by name; the function members have no readable form.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

// Each report at its own length.
std::vector<SimBytes> atOwnLength(const Reports& reports, bool rumble) {
  std::vector<SimBytes> result;
  for (const std::vector<int>& leading : reports) {
    // The length follows from the report ID in the first byte, and whatever a list leaves out is
    // expected to be zero, so leftovers in a report's tail fail the comparison. A list may be
    // shorter than its report but not longer.
    SimBytes bytes(wiiOutputLength(static_cast<std::uint8_t>(leading[0])), 0);
    for (std::size_t i = 0; i < leading.size(); ++i) bytes[i] = static_cast<std::uint8_t>(leading[i]);
    // Rumble is bit 0 of the byte after the report ID in every output report, even where that byte
    // also holds part of an address: 0x16, 0x04 becomes 0x16, 0x05.
    if (rumble) bytes[1] |= 0x01;
    result.push_back(bytes);
  }
  return result;
}

void nothing(HandsetDevice&) {}
// Modes 2 and 4 are refused without an extension.
void withExtension(HandsetDevice& device) { device.extensionActive = true; }
// disableIr sends nothing and returns false unless the camera counts as on.
void withCameraOn(HandsetDevice& device) { device.irActive = true; }

// Requests in the table only start a read and the device then holds this pointer, so the buffer
// has to outlive the call.
std::uint8_t readDestination[16];
const std::uint8_t cameraBlock[9] = {0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64};
const std::uint8_t zeroByte = 0x00;

// Addresses and sizes go out high byte first: LongRead's 0x1234 and 0x0102 become 0x00, 0x12, 0x34
// and 0x01, 0x02. In a memory write the size is byte 5 and the data starts at byte 6.
const OutputCase outputCases[] = {
    {"LedReport", nothing, [](HandsetDevice& d) { return d.sendLedReport(); }, {{0x11, 0x00}}},
    {"ModeButtons", nothing, [](HandsetDevice& d) { return d.setReportingMode(0); }, {{0x12, 0x00, 0x30}}},
    {"ModeAccel", nothing, [](HandsetDevice& d) { return d.setReportingMode(1); }, {{0x12, 0x04, 0x31}}},
    {"ModeAccelExtension", withExtension, [](HandsetDevice& d) { return d.setReportingMode(2); },
     {{0x12, 0x04, 0x35}}},
    {"ModeAccelIr", nothing, [](HandsetDevice& d) { return d.setReportingMode(3); }, {{0x12, 0x04, 0x33}}},
    {"ModeAccelIrExtension", withExtension, [](HandsetDevice& d) { return d.setReportingMode(4); },
     {{0x12, 0x04, 0x37}}},
    {"CalibrationRead", nothing, [](HandsetDevice& d) { return d.requestMemoryRead(0x16, 7, readDestination); },
     {{0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07}}},
    {"ProbeRead", nothing, [](HandsetDevice& d) { return d.requestMemoryRead(0x04A40020, 16, readDestination); },
     {{0x17, 0x04, 0xA4, 0x00, 0x20, 0x00, 0x10}}},
    {"LongRead", nothing, [](HandsetDevice& d) { return d.requestMemoryRead(0x1234, 0x0102, readDestination); },
     {{0x17, 0x00, 0x00, 0x12, 0x34, 0x01, 0x02}}},
    {"MemoryWrite", nothing, [](HandsetDevice& d) { return d.writeMemory(0x04B00000, 9, cameraBlock); },
     {{0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64}}},
    {"ProbeWrite", nothing, [](HandsetDevice& d) { return d.writeMemory(0x04A40040, 1, &zeroByte); },
     {{0x16, 0x04, 0xA4, 0x00, 0x40, 0x01, 0x00}}},
    {"CameraOn", nothing, [](HandsetDevice& d) { return d.enableIr(); },
     {{0x13, 0x04},
      {0x1A, 0x04},
      {0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08},
      {0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64},
      {0x16, 0x04, 0xB0, 0x00, 0x1A, 0x02, 0x63, 0x03},
      {0x16, 0x04, 0xB0, 0x00, 0x33, 0x01, 0x03}}},
    {"CameraOff", withCameraOn, [](HandsetDevice& d) { return d.disableIr(); }, {{0x13, 0x00}, {0x1A, 0x00}}},
};

class OutputReportTest : public DeviceTest,
                         public ::testing::WithParamInterface<std::tuple<OutputCase, bool>> {};

TEST_P(OutputReportTest, IsExactAndCarriesTheRumbleBit) {
  const OutputCase& c = std::get<0>(GetParam());
  bool rumble = std::get<1>(GetParam());
  c.prepare(device);
  // Set as a plain field, so that no extra report goes out and joins the ones compared.
  device.rumble = rumble;
  EXPECT_TRUE(c.send(device));
  EXPECT_EQ(hex(world.sentReports()), hex(atOwnLength(c.expected, rumble)));
}

INSTANTIATE_TEST_SUITE_P(Reports, OutputReportTest,
                         ::testing::Combine(::testing::ValuesIn(outputCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<OutputCase, bool>>& info) {
                           // Test names must be unique and hold no spaces or punctuation; the
                           // suffix keeps the two runs of a row apart, as in LedReport_Still and
                           // LedReport_Rumbling.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Rumbling" : "_Still");
                         });

using ReportSequenceTest = DeviceTest;

// Starting sends the mode report before the six camera reports; stopping goes the other way,
// camera first and then back to mode 0x30.
TEST_F(ReportSequenceTest, StartReportingWithoutExtensionThenStop) {
  EXPECT_TRUE(device.startReporting());
  EXPECT_TRUE(device.reportingActive);
  EXPECT_TRUE(device.irActive);
  expectSent({{0x12, 0x04, 0x33},
              {0x13, 0x04},
              {0x1A, 0x04},
              {0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08},
              {0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64},
              {0x16, 0x04, 0xB0, 0x00, 0x1A, 0x02, 0x63, 0x03},
              {0x16, 0x04, 0xB0, 0x00, 0x33, 0x01, 0x03}});
  // Besides the bytes sent, the simulated remote must have understood them.
  EXPECT_EQ(remote->dataReportId(), 0x33);
  EXPECT_TRUE(remote->cameraReady());

  world.clearSentReports();
  EXPECT_TRUE(device.stopReporting());
  EXPECT_FALSE(device.reportingActive);
  EXPECT_FALSE(device.irActive);
  expectSent({{0x13, 0x00}, {0x1A, 0x00}, {0x12, 0x00, 0x30}});
}

TEST_F(ReportSequenceTest, StartReportingWithExtensionAsksForReport37) {
  device.extensionActive = true;
  EXPECT_TRUE(device.startReporting());
  EXPECT_EQ(hex(world.sentReports().front()), hex(reportsAtOwnLength({{0x12, 0x04, 0x37}}).front()));
}

// The mode is stored before the extension is checked, so reportingMode can name a mode the remote
// was never asked for.
TEST_F(ReportSequenceTest, ModeNeedingAnAbsentExtensionIsRefusedButRemembered) {
  EXPECT_FALSE(device.setReportingMode(4));
  EXPECT_EQ(device.reportingMode, 4u);
  EXPECT_TRUE(world.sentReports().empty());
}

// Three ways to send nothing: 17 bytes exceed the 16 a report can carry, disableIr returns false
// with the camera off, and stopReporting returns true because there is nothing to stop.
TEST_F(ReportSequenceTest, RefusedCallsSendNothing) {
  std::uint8_t data[17] = {};
  EXPECT_FALSE(device.writeMemory(0x04B00000, 17, data));
  EXPECT_FALSE(device.disableIr());
  EXPECT_TRUE(device.stopReporting());
  EXPECT_EQ(world.writes(), 0u);
}

// Six header bytes and 16 data bytes make 22, so the last data byte lands in the report's last
// position, index 21.
TEST_F(ReportSequenceTest, SixteenByteWriteFillsTheReportToTheEnd) {
  std::uint8_t data[16];
  for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(0xA0 + i);
  EXPECT_TRUE(device.writeMemory(0x00000100, 16, data));
  SimBytes expected = report22({0x16, 0x00, 0x00, 0x01, 0x00, 0x10});
  for (int i = 0; i < 16; ++i) expected[6 + i] = data[i];
  EXPECT_EQ(hex(world.sentReports().at(0)), hex(expected));
}

// The parameter is the number of the write that fails, counted from 1.
class CameraSetupFailureTest : public DeviceTest, public ::testing::WithParamInterface<unsigned> {};

// The sequence stops at the failing write, whichever of the six it is.
TEST_P(CameraSetupFailureTest, StopsAtTheFailingWriteAndLeavesTheCameraOff) {
  unsigned failing = GetParam();
  world.failWrite(failing);
  EXPECT_FALSE(device.enableIr());
  EXPECT_FALSE(device.irActive);
  // The failing write counts as attempted but not as sent: if the third fails, there are 3 writes
  // and 2 sent reports.
  EXPECT_EQ(world.writes(), failing);
  EXPECT_EQ(world.sentReports().size(), failing - 1);
}

// Range leaves out its end, so this gives 1 to 6, one for each report of enableIr.
INSTANTIATE_TEST_SUITE_P(Writes, CameraSetupFailureTest, ::testing::Range(1u, 7u));

// Write 1 is the mode report and write 2 the first camera report. The result of startReporting
// follows the mode report alone, so a caller who needs the camera has to look at irActive.
TEST_F(ReportSequenceTest, ReportingCountsAsOnWhenOnlyTheCameraSetupFailed) {
  world.failWrite(2);
  EXPECT_TRUE(device.startReporting());
  EXPECT_TRUE(device.reportingActive);
  EXPECT_FALSE(device.irActive);
}

// A false result therefore does not mean that nothing changed: only the first write fails, and the
// camera is on afterwards.
TEST_F(ReportSequenceTest, ReportingStaysOffWhenTheModeReportFails) {
  world.failWrite(1);
  EXPECT_FALSE(device.startReporting());
  EXPECT_FALSE(device.reportingActive);
  EXPECT_TRUE(device.irActive);  // the camera set-up still ran
}

}  // namespace
