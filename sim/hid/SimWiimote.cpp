/*
 * Turns the host's output reports into changes of the remote's state and queued answers, and turns
 * that state into data reports on request. Memory reads and writes resolve their address through
 * one lookup, which also decides whether the extension or an active MotionPlus answers in the
 * shared block. Answers wait in a first-in, first-out queue, each with a due time, and go ahead of
 * streamed data. Queuing a status report halts the stream, which resumes once the host sets a
 * reporting mode. The caller asks for the next input time first and then takes the report at that
 * time.
 */
#include "SimWiimote.h"

#include <algorithm>

namespace {

// The camera programmed by a set-up sequence: enabled, in a dot format that is modelled.
constexpr std::uint8_t cameraEnableRegister = WiiLocationCameraEnable & 0xFF;
constexpr std::uint8_t cameraEnableValue = 0x08;
constexpr std::uint8_t cameraModeRegister = WiiLocationCameraMode & 0xFF;

// Block numbers are bits 16 to 23 of a register address, the byte that locate() switches on.
constexpr std::uint8_t extensionBlock = (WiiLocationExtensionIdentity >> 16) & 0xFF;
constexpr std::uint8_t motionPlusBlock = (WiiLocationMotionPlusIdentity >> 16) & 0xFF;
constexpr std::uint8_t extensionInitOffset = WiiLocationExtensionInitFirst & 0xFF;

// Where each data report carries the camera's and the extension's bytes: offset, length.
struct DataLayout {
  // Offsets count from the report ID at byte 0, so 3 is the first byte after the buttons. A length
  // of 0 means the report has no such part.
  std::uint8_t id;
  bool accel;
  std::uint8_t irAt, irLength;
  std::uint8_t extensionAt, extensionLength;
};

// No row reaches past byte 21: the camera and extension row, for one, has 10 bytes from 6, then 6
// from 16, ending at 21. The last row starts its extension bytes at 1, so they replace the
// buttons.
constexpr DataLayout dataLayouts[] = {
    {WiiInButtons, false, 0, 0, 0, 0},
    {WiiInButtonsAccel, true, 0, 0, 0, 0},
    {WiiInButtonsExtension8, false, 0, 0, 3, 8},
    {WiiInButtonsAccelIr, true, 6, 12, 0, 0},
    {WiiInButtonsExtension19, false, 0, 0, 3, 19},
    {WiiInButtonsAccelExtension, true, 0, 0, 6, 16},
    {WiiInButtonsIrExtension, false, 3, 10, 13, 9},
    {WiiInButtonsAccelIrExtension, true, 6, 10, 16, 6},
    {WiiInExtension, false, 0, 0, 1, 21},
};

// Null also serves as the test for an ID that is not a data report: streaming() is false for it.
const DataLayout* layoutOf(std::uint8_t id) {
  for (const DataLayout& layout : dataLayouts) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

}  // namespace

SimWiimote::SimWiimote() {
  eeprom_.fill(0);
  speakerRegisters_.fill(0);
  cameraRegisters_.fill(0);
  const std::uint8_t zero[3] = {0x80, 0x80, 0x80};
  const std::uint8_t oneG[3] = {0x9A, 0x9A, 0x9A};
  setCalibration(zero, oneG);
  for (int i = 0; i < dotCount; ++i) dots_[i] = SimDot{1023, 1023, 15, false};
}

// The last byte is a checksum: 0x55 plus the nine bytes before it, modulo 256. With the
// constructor's values, 3 x 0x80 + 3 x 0x9A + 0x40 + 0x55 = 0x3E3, so 0xE3 is stored. Changing a
// byte here means summing again.
void SimWiimote::setCalibration(const std::uint8_t zero[3], const std::uint8_t oneG[3]) {
  std::uint8_t* block = eeprom_.data() + calibrationAddress;
  block[0] = zero[0];
  block[1] = zero[1];
  block[2] = zero[2];
  block[3] = 0;
  block[4] = oneG[0];
  block[5] = oneG[1];
  block[6] = oneG[2];
  block[7] = 0;
  block[8] = 0x40;
  std::uint8_t sum = 0x55;
  for (int i = 0; i < 9; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
  block[9] = sum;
}

void SimWiimote::setButtons(std::uint16_t pressed) { buttons_ = pressed; }

void SimWiimote::setAccel(std::uint8_t x, std::uint8_t y, std::uint8_t z) {
  accel_[0] = x;
  accel_[1] = y;
  accel_[2] = z;
}

void SimWiimote::setDot(int index, std::uint16_t x, std::uint16_t y, std::uint8_t size) {
  if (index < 0 || index >= dotCount) return;
  // Values are masked, not clamped: an x of 1024 becomes 0, and so does a size of 16.
  dots_[index] = SimDot{static_cast<std::uint16_t>(x & 0x3FF), static_cast<std::uint16_t>(y & 0x3FF),
                     static_cast<std::uint8_t>(size & 0x0F), true};
}

void SimWiimote::hideDot(int index) {
  if (index < 0 || index >= dotCount) return;
  dots_[index].visible = false;
}

void SimWiimote::plugExtension(SimExtensionKind kind) {
  // Replacing an extension the host can see queues two status reports, the first with the
  // extension bit clear and the second with it set, so the host sees the old one leave.
  if (extensionPlugged_) unplugExtension();
  extension_.becomeKind(kind);
  extensionPlugged_ = true;
  extensionsTurnNext_ = false;
  if (!motionPlusActive()) queueStatus();
}

void SimWiimote::unplugExtension() {
  if (!extensionPlugged_) return;
  // Cleared before the status is queued, because queueStatus() takes the extension bit from this
  // flag.
  extensionPlugged_ = false;
  if (!motionPlusActive()) queueStatus();
}

void SimWiimote::plugMotionPlus() {
  if (motionPlusPlugged_) return;
  motionPlus_.deactivate();
  motionPlusPlugged_ = true;
}

void SimWiimote::unplugMotionPlus() {
  if (!motionPlusPlugged_) return;
  // Read before deactivate(), which clears the mode that active() tests.
  bool wasActive = motionPlus_.active();
  motionPlusPlugged_ = false;
  motionPlus_.deactivate();
  if (wasActive) {
    queueStatusWithExtension(false);
    if (extensionPlugged_) queueStatus();
  }
}

// What answers in the extension's block: an active MotionPlus, else the extension.
bool SimWiimote::extensionVisible() const { return motionPlusActive() || extensionPlugged_; }

std::uint8_t* SimWiimote::extensionPortRegisters() {
  if (motionPlusActive()) return motionPlus_.registers();
  return extensionPlugged_ ? extension_.registers() : nullptr;
}

// Answers already queued are kept, not dropped; they become available again when the silence ends.
void SimWiimote::setSilent(bool silent) { silent_ = silent; }

bool SimWiimote::streaming() const {
  return !silent_ && !streamingStopped_ && layoutOf(dataReportId_) != nullptr;
}

std::uint8_t SimWiimote::cameraMode() const { return cameraRegisters_[cameraModeRegister]; }

// Clock, power, the enable register and a modelled mode are all required, in whatever order the
// host sets them, since the state is worked out afresh at each call.
bool SimWiimote::cameraReady() const {
  return cameraClock_ && cameraPower_ && cameraRegisters_[cameraEnableRegister] == cameraEnableValue &&
         (cameraMode() == WiiCameraModeBasic || cameraMode() == WiiCameraModeExtended);
}

bool SimWiimote::peek(std::uint32_t address, std::uint8_t& value) const {
  std::uint8_t error = 0;
  // The cast only lets this const method share locate(), which changes nothing itself. On failure
  // value is left as it was.
  const std::uint8_t* byte = const_cast<SimWiimote*>(this)->locate(address, 1, error);
  if (byte == nullptr) return false;
  value = *byte;
  return true;
}

// The byte at address, when all size bytes from there exist; otherwise null and the
// remote's error code.
std::uint8_t* SimWiimote::locate(std::uint32_t address, std::size_t size, std::uint8_t& error) {
  // Set first so that each early return below already carries it; the branches that succeed or
  // find no device overwrite it.
  error = WiiErrorBadAddress;
  std::uint8_t space = static_cast<std::uint8_t>(address >> 24);
  if (space == 0) {
    if (address + size > eepromSize) return nullptr;
    error = 0;
    return eeprom_.data() + address;
  }
  if ((space & ~WiiSpaceRegisters) != 0) return nullptr;
  std::uint32_t offset = address & 0xFFFF;
  // The whole range must fit in one block: 16 bytes from offset 0xF8 would end at 0x108, so they
  // are refused rather than cut short.
  if (offset + size > registerBlockSize) return nullptr;
  switch ((address >> 16) & 0xFF) {
    case 0xA2:
      error = 0;
      return speakerRegisters_.data() + offset;
    case extensionBlock: {
      std::uint8_t* block = extensionPortRegisters();
      error = block != nullptr ? 0 : WiiErrorNoExtension;
      return block != nullptr ? block + offset : nullptr;
    }
    case motionPlusBlock:
      // Once active, the MotionPlus answers in the extension's block and no longer in its own.
      if (!motionPlusPlugged_ || motionPlus_.active()) {
        error = WiiErrorNoExtension;
        return nullptr;
      }
      error = 0;
      return motionPlus_.registers() + offset;
    case 0xB0:
      error = 0;
      return cameraRegisters_.data() + offset;
    default:
      return nullptr;
  }
}

void SimWiimote::receiveOutputReport(const std::uint8_t* report, std::size_t length, std::uint64_t atMs) {
  if (length < 2 || silent_) return;
  receivedAtMs_ = atMs;
  std::uint8_t id = report[0];
  std::uint8_t flags = report[1];
  // The rumble bit is taken from byte 1 of whatever report arrives, even one that is then dropped
  // as too short.
  rumble_ = (flags & WiiFlagRumble) != 0;
  // The top address byte shares byte 1 with the rumble bit, which must be removed or a rumbling
  // remote would seem to address another space. Reports under 5 bytes give zero for the rest, so
  // nothing is read past their end.
  std::uint32_t address = (static_cast<std::uint32_t>(flags & ~WiiFlagRumble) << 24) |
                          (length >= 5 ? (static_cast<std::uint32_t>(report[2]) << 16) |
                                             (static_cast<std::uint32_t>(report[3]) << 8) | report[4]
                                       : 0u);
  switch (id) {
    case WiiOutLeds:
      leds_ = static_cast<std::uint8_t>(flags >> 4);
      break;
    case WiiOutReportingMode:
      if (length < wiiOutputLength(WiiOutReportingMode)) return;
      continuous_ = (flags & WiiFlagEnable) != 0;
      dataReportId_ = report[2];
      streamingStopped_ = false;
      // Makes the first report after a mode change go out at once, even if its content is
      // unchanged.
      streamedSinceMode_ = false;
      break;
    case WiiOutCameraClock:
      cameraClock_ = (flags & WiiFlagEnable) != 0;
      break;
    case WiiOutCameraPower:
      cameraPower_ = (flags & WiiFlagEnable) != 0;
      break;
    case WiiOutStatusRequest:
      queueStatus();
      // The status report is itself the answer, so no acknowledgement follows even when the flag
      // asks for one.
      return;
    case WiiOutWriteMemory:
      if (length < wiiOutputLength(WiiOutWriteMemory)) return;
      handleMemoryWrite(address, report + 6, report[5]);
      return;  // always acknowledged
    case WiiOutReadMemory:
      if (length < wiiOutputLength(WiiOutReadMemory)) return;
      handleMemoryRead(address, static_cast<std::uint16_t>((report[5] << 8) | report[6]));
      return;
    default:
      break;
  }
  if (flags & WiiFlagAcknowledge) acknowledge(id, 0);
}

// The due time counts from the last output report received, so a status caused by plugging may
// already be overdue; nextInputTime() then moves it up to now.
void SimWiimote::queueAnswer(const WiiReport& report) {
  answers_.push_back(Answer{receivedAtMs_ + roundTripMs_, report});
}

void SimWiimote::handleMemoryRead(std::uint32_t address, std::uint16_t size) {
  if (size == 0) return;
  std::uint8_t error = 0;
  // The full range is checked before any data is sent, so a read gives either all its bytes or a
  // single error reply.
  const std::uint8_t* source = locate(address, size, error);
  if (source == nullptr) {
    WiiReport reply = beginInputReport(WiiInReadData);
    reply[3] = error;
    reply[4] = static_cast<std::uint8_t>(address >> 8);
    reply[5] = static_cast<std::uint8_t>(address);
    queueAnswer(reply);
    return;
  }
  for (std::uint32_t done = 0; done < size; done += 16) {
    std::uint32_t chunk = std::min<std::uint32_t>(16, size - done);
    std::uint32_t chunkAddress = address + done;
    WiiReport reply = beginInputReport(WiiInReadData);
    // The high four bits hold the chunk length less one, the low four a zero error code. A read of
    // 20 bytes gives two replies, with 0xF0 for 16 bytes and 0x30 for 4.
    reply[3] = static_cast<std::uint8_t>((chunk - 1) << 4);
    reply[4] = static_cast<std::uint8_t>(chunkAddress >> 8);
    reply[5] = static_cast<std::uint8_t>(chunkAddress);
    std::copy(source + done, source + done + chunk, reply.begin() + 6);
    queueAnswer(reply);
  }
}

void SimWiimote::handleMemoryWrite(std::uint32_t address, const std::uint8_t* data, std::uint8_t size) {
  std::uint8_t error = WiiErrorBadAddress;
  // A write carries at most 16 bytes; a larger size is refused as a bad address without looking it
  // up.
  std::uint8_t* target = size <= 16 ? locate(address, size, error) : nullptr;
  if (target != nullptr) std::copy(data, data + size, target);
  acknowledge(WiiOutWriteMemory, target != nullptr ? 0 : error);
  // Runs after the bytes are stored, since it reads them back from the registers, and after the
  // acknowledgement, so that any status report follows it in the queue.
  if (target != nullptr) afterRegisterWrite(address, size);
}

// The writes that change what is plugged in as the host sees it: a MotionPlus activated in
// its own block, and deactivated by the extension block's first initialisation write.
void SimWiimote::afterRegisterWrite(std::uint32_t address, std::uint8_t size) {
  if ((address >> 24) != WiiSpaceRegisters) return;
  std::uint8_t block = static_cast<std::uint8_t>(address >> 16);
  std::uint32_t first = address & 0xFFFF;
  if (block == motionPlusBlock) {
    // Offsets go in one at a time, ascending, so a single write that covers both the
    // initialisation and the mode byte can activate it.
    for (std::uint32_t offset = first; offset < first + size; ++offset) {
      if (!motionPlus_.takeInactiveWrite(static_cast<std::uint8_t>(offset))) continue;
      extensionsTurnNext_ = false;
      queueStatusWithExtension(true);
      return;
    }
  }
  bool initWritten = first <= extensionInitOffset && extensionInitOffset < first + size;
  if (block == extensionBlock && initWritten && motionPlusActive() &&
      motionPlus_.registers()[extensionInitOffset] == WiiExtensionInitValue) {
    deactivateMotionPlus();
  }
}

// The MotionPlus leaves the extension's block as if unplugged; an extension behind it then
// shows up there as if plugged.
void SimWiimote::deactivateMotionPlus() {
  motionPlus_.deactivate();
  // The clear bit is passed explicitly: with an extension behind, extensionVisible() would already
  // be true here.
  queueStatusWithExtension(false);
  if (extensionPlugged_) queueStatus();
}

void SimWiimote::acknowledge(std::uint8_t reportId, std::uint8_t error) {
  WiiReport ack = beginInputReport(WiiInAcknowledge);
  ack[3] = reportId;
  ack[4] = error;
  queueAnswer(ack);
}

// Calibration, the player's inputs and whatever is plugged in stay; a plugged MotionPlus comes
// back inactive.
void SimWiimote::powerCycle() {
  answers_.clear();
  rumble_ = false;
  leds_ = 0;
  cameraClock_ = false;
  cameraPower_ = false;
  cameraRegisters_.fill(0);
  dataReportId_ = WiiInButtons;
  continuous_ = false;
  streamingStopped_ = false;
  streamedSinceMode_ = false;
  motionPlus_.deactivate();
  extensionsTurnNext_ = false;
}

void SimWiimote::queueStatus() { queueStatusWithExtension(extensionVisible()); }

void SimWiimote::queueStatusWithExtension(bool extensionBit) {
  // Returning here also leaves the stream unstopped, as the host never gets this status.
  if (silent_) return;
  WiiReport status = beginInputReport(WiiInStatus);
  status[3] = static_cast<std::uint8_t>((leds_ << 4) | (batteryLow_ ? WiiStatusBatteryLow : 0) |
                                        (extensionBit ? WiiStatusExtension : 0) |
                                        (cameraReady() ? WiiStatusCamera : 0));
  status[6] = batteryLevel_;
  queueAnswer(status);
  streamingStopped_ = true;
}

WiiReport SimWiimote::beginInputReport(std::uint8_t reportId) const {
  WiiReport report = {};
  report[0] = reportId;
  report[1] = static_cast<std::uint8_t>(buttons_ >> 8);
  report[2] = static_cast<std::uint8_t>(buttons_);
  return report;
}

WiiReport SimWiimote::composeDataReport() const { return dataReportNow(dataReportId_); }

WiiReport SimWiimote::dataReportNow(std::uint8_t reportId) const {
  WiiReport report = beginInputReport(reportId);
  const DataLayout* layout = layoutOf(reportId);
  if (layout == nullptr) return report;
  if (layout->accel) {
    report[3] = accel_[0];
    report[4] = accel_[1];
    report[5] = accel_[2];
  }
  if (layout->irLength != 0) putInfrared(report.data() + layout->irAt, layout->irLength);
  if (layout->extensionLength != 0) putExtension(report.data() + layout->extensionAt, layout->extensionLength);
  return report;
}

bool SimWiimote::hasExtensionBytes(std::uint8_t reportId) const {
  const DataLayout* layout = layoutOf(reportId);
  return layout != nullptr && layout->extensionLength != 0;
}

// Everything reads FF FF while the camera is off or in a mode without a modelled format.
void SimWiimote::putInfrared(std::uint8_t* bytes, std::size_t length) const {
  putCameraDots(dots_, cameraReady() ? cameraMode() : 0, bytes, length);
}

// In a mode without pass-through, or with nothing behind it, the MotionPlus fills each report
// whatever the flag says.
bool SimWiimote::extensionsTurn() const {
  return extensionsTurnNext_ && extensionPlugged_ && motionPlus_.passesThrough();
}

// Six bytes of data from whatever answers in the extension's block, zeros after them, and
// zeros throughout with nothing plugged.
void SimWiimote::putExtension(std::uint8_t* bytes, std::size_t length) const {
  std::fill(bytes, bytes + length, 0);
  if (length < SimExtension::dataSize) return;
  if (motionPlusActive()) {
    if (extensionsTurn()) {
      extension_.putData(bytes, true);
    } else {
      motionPlus_.putData(bytes, extensionPlugged_);
    }
  } else if (extensionPlugged_) {
    extension_.putData(bytes, false);
  }
}

bool SimWiimote::nextInputTime(std::uint64_t nowMs, std::uint64_t& dueMs) const {
  if (silent_) return false;
  std::uint64_t streamDueMs = 0;
  bool streamDue = nextStreamTime(nowMs, streamDueMs);
  if (answers_.empty()) {
    dueMs = streamDueMs;
    return streamDue;
  }
  // Data reports go on flowing while an answer is on its way.
  dueMs = std::max(nowMs, answers_.front().dueMs);
  // On a tie the answer wins, matching takeInputReport(), which looks at the queue first.
  if (streamDue && streamDueMs < dueMs) dueMs = streamDueMs;
  return true;
}

bool SimWiimote::nextStreamTime(std::uint64_t nowMs, std::uint64_t& dueMs) const {
  if (!streaming()) return false;
  // Without continuous reporting a report goes out only when its content changes. Either way
  // the remote sends no more than one data report an interval: inputs that change faster
  // reach the host as the state at the next report, not as a report per change.
  if (!continuous_ && streamedSinceMode_ && composeDataReport() == lastStreamed_) return false;
  // With a last report at 100 ms, a call at 104 gives 110 and a call at 130 gives 130.
  dueMs = streamedSinceMode_ ? std::max(nowMs, lastStreamMs_ + streamIntervalMs) : nowMs;
  return true;
}

// Makes no check that a data report is due or that streaming is on: when no answer is due it
// composes one anyway, so call it only at a time nextInputTime() gave.
WiiReport SimWiimote::takeInputReport(std::uint64_t atMs) {
  if (!answers_.empty() && answers_.front().dueMs <= atMs) {
    WiiReport answer = answers_.front().report;
    answers_.pop_front();
    return answer;
  }
  WiiReport report = composeDataReport();
  const DataLayout* layout = layoutOf(report[0]);
  if (numbered_ && layout != nullptr && layout->accel) report[3] = nextNumber_++;
  // Flipped after composing, so it affects the next report. Reports without extension bytes leave
  // the turn alone, or one device's data would be skipped.
  if (motionPlusActive() && hasExtensionBytes(report[0])) extensionsTurnNext_ = !extensionsTurnNext_;
  // Kept as sent, for nextStreamTime() to compare with the current state and to space out the next
  // report.
  lastStreamed_ = report;
  lastStreamMs_ = atMs;
  streamedSinceMode_ = true;
  return report;
}
