// Creation, reset, connection and disconnection of the device object, and the rumble.
#include "HandsetDevice.h"
#include "WiimoteProbe.h"

// No I/O here: the object is built while the library loads.
HandsetDevice::HandsetDevice()
    : outReport(),
      inReport(),
      inReportFresh(false),
      inReportEverRead(false),
      inReportLength(0),
      accelSinceReset(false),
      modeReportId(0),
      modeConfirmed(false),
      resetReacted(false) {
  reset();
}

// Runs when the library unloads: a remote that is still reporting is set back to
// buttons-only reporting with the camera off; the link member then closes itself.
HandsetDevice::~HandsetDevice() { disconnect(); }

void HandsetDevice::reset() {
  reportingMode = 0;
  for (bool& pressed : buttons) pressed = false;
  accelRaw = AccelRaw{};
  accelSinceReset = false;
  rumble = false;
  memReadState = MemReadIdle;
  memReadDest = nullptr;
  memReadSize = 0;
  memReadReceived = 0;
  memReadAddress = 0;
  accelCalibration = AccelCalibration{};
  irDots = IrDots{};
  extensionActive = false;
  irActive = false;
  reportingActive = false;
  modeReportId = 0;
  modeConfirmed = false;
}

// Each step runs only when every step before it succeeded; nothing is undone. Matches that
// do not answer a status request (empty adapter slots, remotes switched off) are not counted.
bool HandsetDevice::connect(std::int32_t index) {
  reset();
  bool ready = link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, index, wiimoteAnswers) &&
               setReportingMode(0) && sendLedReport() && readCalibration();
  if (ready) probeExtension();
  return ready;
}

bool HandsetDevice::disconnect() {
  stopReporting();
  if (!link.isOpen()) return false;
  return link.close();
}

bool HandsetDevice::setRumble(bool on) {
  if (rumble == on) return true;
  rumble = on;
  return sendLedReport();
}
