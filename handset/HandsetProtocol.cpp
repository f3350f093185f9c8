// Output report composition, the input report dispatch and decoders, and the switching
// of continuous reporting.
#include "HandsetDevice.h"

namespace {

struct ReportingModeRow {
  std::uint8_t reportId;
  bool continuous;
  bool needsExtension;
};

// Indexed by reportingMode.
constexpr ReportingModeRow reportingModes[] = {
    {WiiInButtons, false, false},
    {WiiInButtonsAccel, true, false},
    {WiiInButtonsAccelExtension, true, true},
    {WiiInButtonsAccelIr, true, false},
    {WiiInButtonsAccelIrExtension, true, true},
};
constexpr std::uint32_t reportingModeCount = sizeof(reportingModes) / sizeof(reportingModes[0]);

constexpr std::uint32_t modeButtonsOnly = 0;
constexpr std::uint32_t modeAccelIr = 3;
constexpr std::uint32_t modeAccelIrExtension = 4;

struct ButtonBit {
  Button button;
  WiiButton mask;  // over the two button bytes, byte 1 high
};

constexpr ButtonBit buttonBits[] = {
    {ButtonLeft, WiiButtonLeft}, {ButtonRight, WiiButtonRight}, {ButtonDown, WiiButtonDown},
    {ButtonUp, WiiButtonUp},     {ButtonPlus, WiiButtonPlus},   {ButtonTwo, WiiButtonTwo},
    {ButtonOne, WiiButtonOne},   {ButtonB, WiiButtonB},         {ButtonA, WiiButtonA},
    {ButtonMinus, WiiButtonMinus}, {ButtonHome, WiiButtonHome},
};

}  // namespace

#define HANDSET_INPUT(id, handler) {id, wiiInputLength(id), &HandsetDevice::handler}
const HandsetDevice::InputHandler HandsetDevice::inputHandlers[] = {
    HANDSET_INPUT(WiiInStatus, onStatus),
    HANDSET_INPUT(WiiInReadData, onReadData),
    HANDSET_INPUT(WiiInAcknowledge, onAcknowledge),
    HANDSET_INPUT(WiiInButtons, onButtons),
    HANDSET_INPUT(WiiInButtonsAccel, onButtonsAccel),
    HANDSET_INPUT(WiiInButtonsExtension8, onButtons),
    HANDSET_INPUT(WiiInButtonsAccelIr, onButtonsAccelIr),
    HANDSET_INPUT(WiiInButtonsExtension19, onButtons),
    HANDSET_INPUT(WiiInButtonsAccelExtension, onButtonsAccel),  // the extension bytes are not decoded
    HANDSET_INPUT(WiiInButtonsAccelIrExtension, onButtonsAccelIr),
    HANDSET_INPUT(WiiInExtension, onButtons),
    HANDSET_INPUT(WiiInInterleavedA, onButtons),
    HANDSET_INPUT(WiiInInterleavedB, onButtons),
};
#undef HANDSET_INPUT

void HandsetDevice::clearOutReport() {
  for (std::uint8_t& byte : outReport) byte = 0;
}

void HandsetDevice::beginOutReport(std::uint8_t reportId) {
  clearOutReport();
  outReport[0] = reportId;
  outReport[1] = rumble ? WiiFlagRumble : 0;
}

// Each report at its own length: a remote on most stacks takes only that, and ignores a
// padded one (the device layer pads where a stack refuses short writes).
bool HandsetDevice::sendOutReport() { return link.write(outReport, wiiOutputLength(outReport[0]), reportSize); }

bool HandsetDevice::setReportingMode(std::uint32_t mode) {
  reportingMode = mode;
  if (mode >= reportingModeCount) return false;
  const ReportingModeRow& row = reportingModes[mode];
  if (row.needsExtension && !extensionActive) return false;
  return sendModeReport(row.continuous, row.reportId);
}

// Until the first report of the new mode comes, the queue may still hold reports of the old.
bool HandsetDevice::sendModeReport(bool continuous, std::uint8_t reportId) {
  beginOutReport(WiiOutReportingMode);
  if (continuous) outReport[1] |= WiiFlagEnable;
  outReport[2] = reportId;
  bool sent = sendOutReport();
  if (sent) {
    modeReportId = reportId;
    modeConfirmed = false;
  }
  return sent;
}

// A remote switched off and on behind an adapter keeps its handle and comes back sending 0x30
// with the camera off, and sends no status report: once a report of the mode we set has come,
// a 0x30 report (the mode a remote starts in) means that. Another mode is another program's
// choice (hid-wiimote takes 0x31 for its accelerometer device), which is left alone. The slot
// may hold another remote now, so its calibration is read again before reporting and the
// camera are set up again.
bool HandsetDevice::onDataReport() {
  if (!inReportFresh) return true;
  if (inReport[0] == modeReportId) {
    modeConfirmed = true;
    return true;
  }
  if (!modeConfirmed || !reportingActive || inReport[0] != WiiInButtons) return true;
  resetReacted = true;
  reportingActive = false;
  bool calibrated = readCalibration();
  return startReporting() && calibrated;
}

bool HandsetDevice::sendLedReport() {
  beginOutReport(WiiOutLeds);  // the LED bits 4-7 stay 0: all LEDs off
  return sendOutReport();
}

// One report, waiting at most 50 ms for it, then, when one came, every report already
// waiting, each dispatched in order, so that what the getters return comes from the newest
// report. After a timeout, or while the link is closed, inReport still holds the previous
// report, which is dispatched again, and nothing is waiting behind it. A status reaction
// reads on its own (its probe waits for the answer), so the poll ends after one: one
// reaction at most per poll keeps the poll's bound. The result is false when any report
// dispatched gave false (an unknown report, a failed restart).
bool HandsetDevice::pollReport() {
  bool fresh = readInReport(reportTimeoutMs);
  bool reacted = fresh && inReport[0] == WiiInStatus;
  resetReacted = false;
  bool result = dispatchInReport();
  reacted = reacted || resetReacted;
  for (int taken = 0; fresh && !reacted && taken < backlogReadLimit && readInReport(0); ++taken) {
    reacted = inReport[0] == WiiInStatus;
    result = dispatchInReport() && result;
    reacted = reacted || resetReacted;
  }
  return result;
}

// A report shorter than inReport (hidraw gives each at its own length) is zero-filled.
bool HandsetDevice::readInReport(std::uint32_t timeoutMs) {
  std::uint32_t length = link.read(inReport, reportSize, timeoutMs);
  inReportFresh = length != 0;
  if (!inReportFresh) return false;
  inReportEverRead = true;
  inReportLength = length;
  for (std::uint32_t i = length; i < reportSize; ++i) inReport[i] = 0;
  return true;
}

bool HandsetDevice::dispatchInReport() {
  for (const InputHandler& handler : inputHandlers) {
    if (handler.reportId == inReport[0]) return inReportLength >= handler.leastLength && (this->*handler.handle)();
  }
  return false;
}

bool HandsetDevice::accelReceived() const { return accelSinceReset; }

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
  return onDataReport();
}

// A report left from before the last reset, dispatched again after a timeout, gives the axes
// no value of this connection.
bool HandsetDevice::onButtonsAccel() {
  decodeButtons(inReport + 1);
  decodeAccel(inReport + 3);
  if (inReportFresh) accelSinceReset = true;
  return onDataReport();
}

bool HandsetDevice::onButtonsAccelIr() {
  decodeButtons(inReport + 1);
  decodeAccel(inReport + 3);
  if (inReportFresh) accelSinceReset = true;
  decodeIr(inReport + 6);
  return onDataReport();
}

void HandsetDevice::decodeButtons(const std::uint8_t* bytes) {
  std::uint16_t pressed = static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
  for (const ButtonBit& bit : buttonBits) buttons[bit.button] = (pressed & bit.mask) != 0;
}

void HandsetDevice::decodeAccel(const std::uint8_t* bytes) {
  accelRaw.x = bytes[0];
  accelRaw.y = bytes[1];
  accelRaw.z = bytes[2];
}

void HandsetDevice::decodeIr(const std::uint8_t* bytes) {
  WiiExtendedDot first = wiiExtendedDot(bytes);
  WiiExtendedDot second = wiiExtendedDot(bytes + 3);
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
