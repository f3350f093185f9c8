// The infrared camera: switching it on with its register set-up, off, and the positions
// of the first two dots.
#include "HandsetDevice.h"

namespace {

struct CameraWrite {
  std::uint32_t location;
  std::uint8_t size;
  const std::uint8_t* data;
};

// Enable, sensitivity block, its second half, and the three-byte dot format.
constexpr CameraWrite cameraSetup[] = {
    {WiiLocationCameraEnable, 1, &WiiCameraEnableDone},
    {WiiLocationCameraSensitivity, 9, WiiCameraSensitivityBlock1},
    {WiiLocationCameraSensitivity2, 2, WiiCameraSensitivityBlock2},
    {WiiLocationCameraMode, 1, &WiiCameraModeExtended},
};

bool dotPosition(bool irActive, bool found, std::uint16_t dotX, std::uint16_t dotY, float& x, float& y) {
  if (!irActive || !found) return false;
  x = static_cast<float>(dotX / 1024.0);
  y = static_cast<float>(dotY / 768.0);
  return true;
}

}  // namespace

bool HandsetDevice::sendIrEnable(std::uint8_t reportId, bool on) {
  beginOutReport(reportId);
  if (on) outReport[1] |= WiiFlagEnable;
  return sendOutReport();
}

// The sequence always starts from the camera's off state and stops at the first failed
// write; the acknowledgements are not awaited.
bool HandsetDevice::enableIr() {
  disableIr();
  bool ok = sendIrEnable(WiiOutCameraClock, true) && sendIrEnable(WiiOutCameraPower, true);
  for (const CameraWrite& step : cameraSetup) {
    if (!ok) break;
    ok = writeMemory(step.location, step.size, step.data);
  }
  irActive = ok;
  return ok;
}

bool HandsetDevice::disableIr() {
  if (!irActive) return false;
  bool result = sendIrEnable(WiiOutCameraClock, false);
  if (result) result = sendIrEnable(WiiOutCameraPower, false);
  irActive = false;
  return result;
}

bool HandsetDevice::irPoint1(float& x, float& y) const {
  return dotPosition(irActive, irDots.found1, irDots.x1, irDots.y1, x, y);
}

bool HandsetDevice::irPoint2(float& x, float& y) const {
  return dotPosition(irActive, irDots.found2, irDots.x2, irDots.y2, x, y);
}
