#include "WiimoteProbe.h"

#include "WiimoteProtocol.h"

namespace {

bool isStatusReport(const std::uint8_t* report, std::int32_t length) {
  return length >= static_cast<std::int32_t>(wiiInputLength(WiiInStatus)) && report[0] == WiiInStatus;
}

}  // namespace

// The request goes at its own length, padded behind for the stacks that want the output
// report length (see hidWrite); the rumble bit stays off.
bool wiimoteAnswers(HidDevice& device) {
  std::uint8_t request[WiiReportMaxLength] = {WiiOutStatusRequest, 0};
  if (!hidWrite(device, request, wiiOutputLength(WiiOutStatusRequest), WiiReportMaxLength)) return false;
  std::uint8_t report[WiiReportMaxLength];
  for (int taken = 0; taken <= wiimoteProbeReportLimit; ++taken) {
    std::int32_t length = hidRead(device, report, WiiReportMaxLength, wiimoteProbeWaitMs);
    if (length <= 0) return false;
    if (isStatusReport(report, length)) return true;
  }
  // Reports kept coming: a remote that streams, whose answer a full queue may have dropped.
  return true;
}
