// Reads and writes of the remote's memory and registers, the accelerometer calibration
// and the extension probe.
#include "HandsetDevice.h"

namespace {

constexpr std::uint16_t calibrationSize = 7;
constexpr std::uint16_t extensionProbeSize = 16;
constexpr std::uint8_t maxWriteSize = 16;

float calibratedAxis(std::uint8_t raw, std::uint8_t zero, std::uint8_t oneG) {
  int reading = raw - zero;
  int range = oneG - zero;
  // IEEE division: an uncalibrated axis gives an infinity, or NaN for 0 / 0.
  return static_cast<float>(static_cast<double>(reading) / static_cast<double>(range));
}

}  // namespace

void HandsetDevice::putLocation(std::uint32_t location) {
  outReport[1] |= static_cast<std::uint8_t>(location >> 24);
  outReport[2] = static_cast<std::uint8_t>(location >> 16);
  outReport[3] = static_cast<std::uint8_t>(location >> 8);
  outReport[4] = static_cast<std::uint8_t>(location);
}

bool HandsetDevice::requestMemoryRead(std::uint32_t location, std::uint16_t size, std::uint8_t* dest) {
  if (memReadState == MemReadPending) return false;
  beginOutReport(WiiOutReadMemory);
  putLocation(location);
  outReport[5] = static_cast<std::uint8_t>(size >> 8);
  outReport[6] = static_cast<std::uint8_t>(size);
  if (!sendOutReport()) return false;

  memReadState = MemReadPending;
  memReadDest = dest;
  memReadSize = size;
  memReadReceived = 0;
  memReadAddress = static_cast<std::uint16_t>(location);
  return true;
}

// reply starts at byte 3 of a read-data report: length and error, location, 16 data bytes.
void HandsetDevice::handleReadReply(const std::uint8_t* reply) {
  if (memReadState != MemReadPending) return;
  if ((reply[0] & WiiReadErrorBits) != 0) {
    memReadState = MemReadFailed;
    return;
  }
  std::uint32_t chunkLength = (reply[0] >> 4) + 1u;
  std::uint32_t chunkLocation = (static_cast<std::uint32_t>(reply[1]) << 8) | reply[2];
  if (chunkLocation != static_cast<std::uint32_t>(memReadAddress) + memReadReceived) return;
  if (static_cast<std::uint32_t>(memReadSize - memReadReceived) < chunkLength) return;

  for (std::uint32_t i = 0; i < chunkLength; ++i) memReadDest[memReadReceived + i] = reply[3 + i];
  memReadReceived = static_cast<std::uint16_t>(memReadReceived + chunkLength);
  if (memReadReceived == memReadSize) memReadState = MemReadDone;
}

// An unknown report ends the wait; a time-out before any report was ever read (inReport
// still all zero, report ID 0x00) does not: the answer may simply be late.
bool HandsetDevice::readMemory(std::uint32_t location, std::uint16_t size, std::uint8_t* dest) {
  if (!requestMemoryRead(location, size, dest)) return false;
  for (int polls = 0; memReadState == MemReadPending && polls < memReadPollLimit; ++polls) {
    if (!pollReport() && inReportEverRead) break;
  }
  bool done = memReadState == MemReadDone;
  abandonMemoryRead();
  return done;
}

// dest is the caller's local buffer: once readMemory returns, no later chunk may reach
// it, and an unanswered read must not block the next request.
void HandsetDevice::abandonMemoryRead() {
  if (memReadState == MemReadPending) memReadState = MemReadFailed;
  memReadDest = nullptr;
}

bool HandsetDevice::readCalibration() {
  std::uint8_t bytes[calibrationSize];
  if (!readMemory(WiiLocationCalibration, calibrationSize, bytes)) return false;
  accelCalibration.zeroX = bytes[0];
  accelCalibration.zeroY = bytes[1];
  accelCalibration.zeroZ = bytes[2];
  accelCalibration.oneGX = bytes[4];
  accelCalibration.oneGY = bytes[5];
  accelCalibration.oneGZ = bytes[6];
  return true;
}

void HandsetDevice::calibratedAccel(float& x, float& y, float& z) const {
  x = calibratedAxis(accelRaw.x, accelCalibration.zeroX, accelCalibration.oneGX);
  y = calibratedAxis(accelRaw.y, accelCalibration.zeroY, accelCalibration.oneGY);
  z = calibratedAxis(accelRaw.z, accelCalibration.zeroZ, accelCalibration.oneGZ);
}

bool HandsetDevice::writeMemory(std::uint32_t location, std::uint8_t size, const std::uint8_t* data) {
  if (size > maxWriteSize) return false;
  beginOutReport(WiiOutWriteMemory);
  putLocation(location);
  outReport[5] = size;
  for (std::uint8_t i = 0; i < size; ++i) outReport[6 + i] = data[i];
  return sendOutReport();
}

bool HandsetDevice::probeExtension() {
  const std::uint8_t initByte = 0x00;
  std::uint8_t answer[extensionProbeSize];
  extensionActive = writeMemory(WiiLocationExtensionInit, 1, &initByte) &&
                    readMemory(WiiLocationExtensionProbe, extensionProbeSize, answer);
  return extensionActive;
}
