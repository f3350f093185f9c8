/*
 * Builds each output report in a zeroed buffer of the greatest length, its ID in byte 0, and
 * passes it to one private sender, which adds the rumble bit and picks the length to write from
 * that ID. The result is that of the device write, or false for a memory write refused beforehand.
 */
#include "RemoteOutput.h"

#include "WiimoteProtocol.h"

namespace {

// High byte first: 0x04123456 goes out as 04 12 34 56. Byte 1 is OR-ed, so bits already set there
// stay.
void putLocation(std::uint8_t* report, std::uint32_t location) {
  report[1] = static_cast<std::uint8_t>(report[1] | (location >> 24));
  report[2] = static_cast<std::uint8_t>(location >> 16);
  report[3] = static_cast<std::uint8_t>(location >> 8);
  report[4] = static_cast<std::uint8_t>(location);
}

}  // namespace

bool RemoteOutput::send(std::uint8_t* report) {
  if (rumble_) report[1] |= WiiFlagRumble;
  return hidWrite(device_, report, wiiOutputLength(report[0]), WiiReportMaxLength);
}

bool RemoteOutput::sendRumble() {
  std::uint8_t report[WiiReportMaxLength] = {WiiOutRumble};
  return send(report);
}

bool RemoteOutput::sendLeds(std::uint32_t leds) {
  // The four LED bits move to the high half of byte 1: 0x05 becomes 0x50.
  std::uint8_t report[WiiReportMaxLength] = {WiiOutLeds, static_cast<std::uint8_t>((leds & 0x0F) << 4)};
  return send(report);
}

bool RemoteOutput::sendMode(bool continuous, std::uint8_t reportId) {
  std::uint8_t report[WiiReportMaxLength] = {WiiOutReportingMode, continuous ? WiiFlagEnable : std::uint8_t{0}, reportId};
  return send(report);
}

bool RemoteOutput::sendCamera(std::uint8_t reportId, bool on) {
  std::uint8_t report[WiiReportMaxLength] = {reportId, on ? WiiFlagEnable : std::uint8_t{0}};
  return send(report);
}

bool RemoteOutput::sendStatusRequest() {
  std::uint8_t report[WiiReportMaxLength] = {WiiOutStatusRequest};
  return send(report);
}

bool RemoteOutput::sendWrite(std::uint32_t location, const std::uint8_t* data, std::uint8_t size) {
  // Data start at byte 6, so sixteen bytes end at byte 21.
  if (size > 16) return false;
  std::uint8_t report[WiiReportMaxLength] = {WiiOutWriteMemory};
  putLocation(report, location);
  report[5] = size;
  for (std::uint8_t i = 0; i < size; ++i) report[6 + i] = data[i];
  return send(report);
}

bool RemoteOutput::sendRead(std::uint32_t location, std::uint16_t size) {
  std::uint8_t report[WiiReportMaxLength] = {WiiOutReadMemory};
  putLocation(report, location);
  report[5] = static_cast<std::uint8_t>(size >> 8);
  report[6] = static_cast<std::uint8_t>(size);
  return send(report);
}
