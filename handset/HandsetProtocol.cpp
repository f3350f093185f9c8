// Output report composition, the input report dispatch and decoders, and the switching
// of continuous reporting.
#include "HandsetDevice.h"

namespace {

constexpr std::uint8_t rumbleBit = 0x01;
constexpr std::uint8_t continuousBit = 0x04;

struct ReportingModeRow {
  std::uint8_t reportId;
  bool continuous;
  bool needsExtension;
};

// Indexed by reportingMode.
constexpr ReportingModeRow reportingModes[] = {
    {0x30, false, false},  // buttons
    {0x31, true, false},   // buttons, acceleration
    {0x35, true, true},    // buttons, acceleration, extension
    {0x33, true, false},   // buttons, acceleration, infrared
    {0x37, true, true},    // buttons, acceleration, infrared, extension
};
constexpr std::uint32_t reportingModeCount = sizeof(reportingModes) / sizeof(reportingModes[0]);

constexpr std::uint32_t modeButtonsOnly = 0;
constexpr std::uint32_t modeAccelIr = 3;
constexpr std::uint32_t modeAccelIrExtension = 4;

struct ButtonBit {
  Button button;
  int byte;  // 0 for input report byte 1, 1 for byte 2
  std::uint8_t mask;
};

constexpr ButtonBit buttonBits[] = {
    {ButtonLeft, 0, 0x01}, {ButtonRight, 0, 0x02}, {ButtonDown, 0, 0x04}, {ButtonUp, 0, 0x08},
    {ButtonPlus, 0, 0x10}, {ButtonTwo, 1, 0x01},   {ButtonOne, 1, 0x02},  {ButtonB, 1, 0x04},
    {ButtonA, 1, 0x08},    {ButtonMinus, 1, 0x10}, {ButtonHome, 1, 0x80},
};

struct DecodedDot {
  std::uint16_t x, y;
  std::uint8_t size;
  bool found;
};

DecodedDot decodeDot(const std::uint8_t* b) {
  DecodedDot dot;
  dot.x = static_cast<std::uint16_t>(b[0] | ((b[2] & 0x30) << 4));
  dot.y = static_cast<std::uint16_t>(b[1] | ((b[2] & 0xC0) << 2));
  dot.size = static_cast<std::uint8_t>(b[2] & 0x0F);
  dot.found = !(b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF);
  return dot;
}

}  // namespace

const HandsetDevice::InputHandler HandsetDevice::inputHandlers[] = {
    {0x20, &HandsetDevice::onStatus},
    {0x21, &HandsetDevice::onReadData},
    {0x22, &HandsetDevice::onAcknowledge},
    {0x30, &HandsetDevice::onButtons},
    {0x31, &HandsetDevice::onButtonsAccel},
    {0x32, &HandsetDevice::onButtons},
    {0x33, &HandsetDevice::onButtonsAccelIr},
    {0x34, &HandsetDevice::onButtons},
    {0x35, &HandsetDevice::onButtonsAccel},  // the extension bytes are not decoded
    {0x37, &HandsetDevice::onButtonsAccelIr},
    {0x3D, &HandsetDevice::onButtons},
    {0x3E, &HandsetDevice::onButtons},
    {0x3F, &HandsetDevice::onButtons},
};

void HandsetDevice::clearOutReport() {
  for (std::uint8_t& byte : outReport) byte = 0;
}

void HandsetDevice::beginOutReport(std::uint8_t reportId) {
  clearOutReport();
  outReport[0] = reportId;
  outReport[1] = rumble ? rumbleBit : 0;
}

bool HandsetDevice::sendOutReport() { return link.write(outReport, reportSize); }

bool HandsetDevice::setReportingMode(std::uint32_t mode) {
  reportingMode = mode;
  if (mode >= reportingModeCount) return false;
  const ReportingModeRow& row = reportingModes[mode];
  if (row.needsExtension && !extensionActive) return false;
  return sendModeReport(row.continuous, row.reportId);
}

bool HandsetDevice::sendModeReport(bool continuous, std::uint8_t reportId) {
  beginOutReport(0x12);
  if (continuous) outReport[1] |= continuousBit;
  outReport[2] = reportId;
  return sendOutReport();
}

bool HandsetDevice::sendLedReport() {
  beginOutReport(0x11);  // the LED bits 4-7 stay 0: all LEDs off
  return sendOutReport();
}

// After a timeout, or while the link is closed, inReport still holds the previous report,
// which is dispatched again.
bool HandsetDevice::pollReport() {
  inReportFresh = link.read(inReport, reportSize, reportTimeoutMs) != 0;
  if (inReportFresh) inReportEverRead = true;
  for (const InputHandler& handler : inputHandlers) {
    if (handler.reportId == inReport[0]) return (this->*handler.handle)();
  }
  return false;
}

// A status report means an extension was plugged or unplugged: probe again and, when
// reporting was on, restart it in the mode that now fits. The same report dispatched
// again after a read time-out has been reacted to already.
bool HandsetDevice::onStatus() {
  decodeButtons(inReport + 1);
  if (!inReportFresh) return true;
  bool wasReporting = reportingActive;
  stopReporting();
  probeExtension();
  return wasReporting ? startReporting() : true;
}

bool HandsetDevice::onReadData() {
  decodeButtons(inReport + 1);
  handleReadReply(inReport + 3);
  return true;
}

bool HandsetDevice::onAcknowledge() { return true; }

bool HandsetDevice::onButtons() {
  decodeButtons(inReport + 1);
  return true;
}

bool HandsetDevice::onButtonsAccel() {
  decodeButtons(inReport + 1);
  decodeAccel(inReport + 3);
  return true;
}

bool HandsetDevice::onButtonsAccelIr() {
  decodeButtons(inReport + 1);
  decodeAccel(inReport + 3);
  decodeIr(inReport + 6);
  return true;
}

void HandsetDevice::decodeButtons(const std::uint8_t* bytes) {
  for (const ButtonBit& bit : buttonBits) buttons[bit.button] = (bytes[bit.byte] & bit.mask) != 0;
}

void HandsetDevice::decodeAccel(const std::uint8_t* bytes) {
  accelRaw.x = bytes[0];
  accelRaw.y = bytes[1];
  accelRaw.z = bytes[2];
}

void HandsetDevice::decodeIr(const std::uint8_t* bytes) {
  DecodedDot first = decodeDot(bytes);
  DecodedDot second = decodeDot(bytes + 3);
  irDots.x1 = first.x;
  irDots.y1 = first.y;
  irDots.size1 = first.size;
  irDots.found1 = first.found;
  irDots.x2 = second.x;
  irDots.y2 = second.y;
  irDots.size2 = second.size;
  irDots.found2 = second.found;
}

bool HandsetDevice::startReporting() {
  stopReporting();
  bool result = setReportingMode(extensionActive ? modeAccelIrExtension : modeAccelIr);
  enableIr();  // reporting counts as on even when the camera set-up fails
  reportingActive = result;
  return result;
}

bool HandsetDevice::stopReporting() {
  if (reportingActive) {
    reportingActive = false;
    disableIr();
    setReportingMode(modeButtonsOnly);
  }
  return true;
}
