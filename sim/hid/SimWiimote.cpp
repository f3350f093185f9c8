#include "SimWiimote.h"

#include <algorithm>

namespace {

constexpr std::uint8_t statusExtensionBit = 0x02;
constexpr std::uint8_t statusCameraBit = 0x08;
constexpr std::uint8_t batteryLevel = 0xC8;

// The camera programmed by the set-up sequence: enabled, in the three-byte dot format.
constexpr std::uint8_t cameraEnableRegister = 0x30;
constexpr std::uint8_t cameraEnableValue = 0x08;
constexpr std::uint8_t cameraModeRegister = 0x33;
constexpr std::uint8_t cameraModeThreeByte = 0x03;

bool isStreamedReport(std::uint8_t id) {
  return id == WiiInButtons || id == WiiInButtonsAccel || id == WiiInButtonsAccelIr || id == WiiInButtonsAccelExtension ||
         id == WiiInButtonsAccelIrExtension;
}

}  // namespace

SimWiimote::SimWiimote() {
  eeprom_.fill(0);
  speakerRegisters_.fill(0);
  extensionRegisters_.fill(0);
  cameraRegisters_.fill(0);
  const std::uint8_t zero[3] = {0x80, 0x80, 0x80};
  const std::uint8_t oneG[3] = {0x9A, 0x9A, 0x9A};
  setCalibration(zero, oneG);
  // A nunchuk's identity, visible only while it is plugged in.
  const std::uint8_t nunchukId[6] = {0x00, 0x00, 0xA4, 0x20, 0x00, 0x00};
  std::copy(nunchukId, nunchukId + 6, extensionRegisters_.begin() + 0xFA);
  for (int i = 0; i < dotCount; ++i) dots_[i] = Dot{1023, 1023, 15, false};
}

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
  dots_[index] = Dot{static_cast<std::uint16_t>(x & 0x3FF), static_cast<std::uint16_t>(y & 0x3FF),
                     static_cast<std::uint8_t>(size & 0x0F), true};
}

void SimWiimote::hideDot(int index) {
  if (index < 0 || index >= dotCount) return;
  dots_[index].visible = false;
}

void SimWiimote::plugExtension() {
  extensionPlugged_ = true;
  queueStatus();
}

void SimWiimote::unplugExtension() {
  extensionPlugged_ = false;
  queueStatus();
}

void SimWiimote::setSilent(bool silent) { silent_ = silent; }

bool SimWiimote::streaming() const {
  return !silent_ && !streamingStopped_ && isStreamedReport(dataReportId_);
}

bool SimWiimote::cameraReady() const {
  return cameraClock_ && cameraPower_ && cameraRegisters_[cameraEnableRegister] == cameraEnableValue &&
         cameraRegisters_[cameraModeRegister] == cameraModeThreeByte;
}

bool SimWiimote::peek(std::uint32_t address, std::uint8_t& value) const {
  std::uint8_t error = 0;
  const std::uint8_t* byte = const_cast<SimWiimote*>(this)->locate(address, 1, error);
  if (byte == nullptr) return false;
  value = *byte;
  return true;
}

// The byte at address, when all size bytes from there exist; otherwise null and the
// remote's error code.
std::uint8_t* SimWiimote::locate(std::uint32_t address, std::size_t size, std::uint8_t& error) {
  error = WiiErrorBadAddress;
  std::uint8_t space = static_cast<std::uint8_t>(address >> 24);
  if (space == 0) {
    if (address + size > eepromSize) return nullptr;
    error = 0;
    return eeprom_.data() + address;
  }
  if ((space & ~WiiSpaceRegisters) != 0) return nullptr;
  std::uint32_t offset = address & 0xFFFF;
  if (offset + size > registerBlockSize) return nullptr;
  switch ((address >> 16) & 0xFF) {
    case 0xA2:
      error = 0;
      return speakerRegisters_.data() + offset;
    case 0xA4:
      if (!extensionPlugged_) {
        error = WiiErrorNoExtension;
        return nullptr;
      }
      error = 0;
      return extensionRegisters_.data() + offset;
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
  rumble_ = (flags & WiiFlagRumble) != 0;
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

void SimWiimote::queueAnswer(const WiiReport& report) {
  answers_.push_back(Answer{receivedAtMs_ + roundTripMs_, report});
}

void SimWiimote::handleMemoryRead(std::uint32_t address, std::uint16_t size) {
  if (size == 0) return;
  std::uint8_t error = 0;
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
    reply[3] = static_cast<std::uint8_t>((chunk - 1) << 4);
    reply[4] = static_cast<std::uint8_t>(chunkAddress >> 8);
    reply[5] = static_cast<std::uint8_t>(chunkAddress);
    std::copy(source + done, source + done + chunk, reply.begin() + 6);
    queueAnswer(reply);
  }
}

void SimWiimote::handleMemoryWrite(std::uint32_t address, const std::uint8_t* data, std::uint8_t size) {
  std::uint8_t error = WiiErrorBadAddress;
  std::uint8_t* target = size <= 16 ? locate(address, size, error) : nullptr;
  if (target != nullptr) std::copy(data, data + size, target);
  acknowledge(WiiOutWriteMemory, target != nullptr ? 0 : error);
}

void SimWiimote::acknowledge(std::uint8_t reportId, std::uint8_t error) {
  WiiReport ack = beginInputReport(WiiInAcknowledge);
  ack[3] = reportId;
  ack[4] = error;
  queueAnswer(ack);
}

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
}

void SimWiimote::queueStatus() {
  if (silent_) return;
  WiiReport status = beginInputReport(WiiInStatus);
  status[3] = static_cast<std::uint8_t>((leds_ << 4) | (extensionPlugged_ ? statusExtensionBit : 0) |
                                        (cameraReady() ? statusCameraBit : 0));
  status[6] = batteryLevel;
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

WiiReport SimWiimote::composeDataReport() const {
  WiiReport report = beginInputReport(dataReportId_);
  if (dataReportId_ == WiiInButtons) return report;
  report[3] = accel_[0];
  report[4] = accel_[1];
  report[5] = accel_[2];
  switch (dataReportId_) {
    case WiiInButtonsAccelIr:
      putInfrared(report.data() + 6, 12);
      break;
    case WiiInButtonsAccelExtension:
      putExtension(report.data() + 6, 16);
      break;
    case WiiInButtonsAccelIrExtension:
      putInfrared(report.data() + 6, 10);
      putExtension(report.data() + 16, 6);
      break;
    default:
      break;
  }
  return report;
}

// Dots in the three-byte format the set-up selects: X low, Y low, then Y and X high bits
// and the size. Unseen dots, and everything while the camera is off, read FF FF FF.
void SimWiimote::putInfrared(std::uint8_t* bytes, std::size_t length) const {
  std::fill(bytes, bytes + length, 0xFF);
  if (!cameraReady()) return;
  for (int i = 0; i < dotCount && (i + 1) * 3 <= static_cast<int>(length); ++i) {
    if (!dots_[i].visible) continue;
    std::uint8_t* dot = bytes + i * 3;
    dot[0] = static_cast<std::uint8_t>(dots_[i].x);
    dot[1] = static_cast<std::uint8_t>(dots_[i].y);
    dot[2] = static_cast<std::uint8_t>(((dots_[i].y >> 8) << 6) | ((dots_[i].x >> 8) << 4) | dots_[i].size);
  }
}

void SimWiimote::putExtension(std::uint8_t* bytes, std::size_t length) const {
  std::fill(bytes, bytes + length, 0);
  if (!extensionPlugged_) return;
  // A nunchuk at rest: stick centred, no button pressed.
  const std::uint8_t atRest[6] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x03};
  std::copy(atRest, atRest + std::min<std::size_t>(6, length), bytes);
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
  if (streamDue && streamDueMs < dueMs) dueMs = streamDueMs;
  return true;
}

bool SimWiimote::nextStreamTime(std::uint64_t nowMs, std::uint64_t& dueMs) const {
  if (!streaming()) return false;
  if (continuous_) {
    dueMs = streamedSinceMode_ ? std::max(nowMs, lastStreamMs_ + streamIntervalMs) : nowMs;
    return true;
  }
  // Without continuous reporting a report goes out only when its content changes.
  if (streamedSinceMode_ && composeDataReport() == lastStreamed_) return false;
  dueMs = nowMs;
  return true;
}

WiiReport SimWiimote::takeInputReport(std::uint64_t atMs) {
  if (!answers_.empty() && answers_.front().dueMs <= atMs) {
    WiiReport answer = answers_.front().report;
    answers_.pop_front();
    return answer;
  }
  WiiReport report = composeDataReport();
  if (numbered_ && report[0] != WiiInButtons) report[3] = nextNumber_++;
  lastStreamed_ = report;
  lastStreamMs_ = atMs;
  streamedSinceMode_ = true;
  return report;
}
