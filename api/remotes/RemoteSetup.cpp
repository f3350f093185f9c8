#include "RemoteSetup.h"

#include "WiimoteProtocol.h"

namespace {

constexpr std::uint16_t calibrationSize = 8;
constexpr std::uint16_t extensionIdSize = 6;
constexpr std::uint16_t nunchukCalibrationSize = 16;

bool isMotionPlusKind(RemoteExtensionKind kind) {
  return kind == RemoteExtensionMotionPlus || kind == RemoteExtensionMotionPlusNunchuk ||
         kind == RemoteExtensionMotionPlusClassic;
}

}  // namespace

RemoteSetup::RemoteSetup(RemoteOutput& output, RemoteDecodeState& decode, RemoteRecord& record)
    : output_(output), decode_(decode), record_(record) {}

std::uint8_t RemoteSetup::wantedMode() const {
  return extensionPlugged_ ? WiiInButtonsAccelIrExtension : WiiInButtonsAccelIr;
}

void RemoteSetup::start(std::int64_t nowMs) {
  head_ = count_ = 0;
  waiting_ = false;
  extensionPlugged_ = motionPlusStarting_ = motionPlusPassing_ = false;
  motionPlusPortReports_ = 0;
  modeSent_ = 0;
  modeConfirmed_ = modeLost_ = false;
  calibrationTries_ = extensionIdTries_ = 0;
  nextCalibrationAtMs_ = 0;
  nextStatusAtMs_ = nowMs + remoteStatusIntervalMs;
  nextMotionPlusProbeAtMs_ = nowMs + remoteMotionPlusProbeIntervalMs;
  queue(RemoteStep::ReadCalibration);
  queue(RemoteStep::RequestStatus);
  queueCameraAndMode();
}

// A step already waiting in the queue is not queued twice: it reads the state it needs
// when the queue reaches it.
void RemoteSetup::queue(RemoteStep step) {
  for (int i = 0; i < count_; ++i) {
    if (steps_[(head_ + i) % capacity] == step) return;
  }
  if (count_ == capacity) return;
  steps_[(head_ + count_) % capacity] = step;
  ++count_;
}

// A sequence queued again goes to the end whole and in its order: the steps of it still
// waiting are taken out first, or an earlier round's rest would run after this round's start
// (the camera's last enable before its first, which leaves it off).
void RemoteSetup::queueSequence(std::initializer_list<RemoteStep> sequence) {
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    RemoteStep step = steps_[(head_ + i) % capacity];
    bool inSequence = false;
    for (RemoteStep each : sequence) inSequence = inSequence || each == step;
    if (!inSequence) steps_[(head_ + kept++) % capacity] = step;
  }
  count_ = kept;
  for (RemoteStep step : sequence) queue(step);
}

// The camera's sequence as hid-wiimote sends it, then the mode that fits the port.
void RemoteSetup::queueCameraAndMode() {
  queueSequence({RemoteStep::CameraClock, RemoteStep::CameraPower, RemoteStep::CameraEnableFirst,
                 RemoteStep::CameraSensitivity1, RemoteStep::CameraSensitivity2, RemoteStep::CameraFormat,
                 RemoteStep::CameraEnableDone, RemoteStep::SetMode});
}

void RemoteSetup::onRead(bool reportCame, std::int64_t nowMs) {
  if (!waiting_ || nowMs < deadlineMs_) return;
  if (reportCame) {
    ++overdueReports_;
  } else {
    overdueSilence_ = true;
  }
}

void RemoteSetup::advance(std::int64_t nowMs) {
  bool readThrough = overdueSilence_ || overdueReports_ >= remoteQueueDepth;
  if (waiting_ && nowMs >= deadlineMs_ && readThrough) {
    if (current_ == RemoteStep::RequestStatus || readSize_ == 0) {
      waiting_ = false;
    } else {
      finishRead(false, 0);
    }
  }
  if (!waiting_ && count_ == 0) addRounds(nowMs);
  while (!waiting_ && count_ > 0) {
    RemoteStep step = steps_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    current_ = step;
    if (perform(step, nowMs)) {
      waiting_ = true;
      deadlineMs_ = nowMs + remoteAnswerWaitMs;
      overdueReports_ = 0;
      overdueSilence_ = false;
    }
  }
}

void RemoteSetup::addRounds(std::int64_t nowMs) {
  if (!decode_.accelKnown && calibrationTries_ >= remoteCalibrationTries && nowMs >= nextCalibrationAtMs_) {
    nextCalibrationAtMs_ = nowMs + remoteCalibrationRetryMs;
    calibrationTries_ = remoteCalibrationTries - 1;  // one try a round
    queue(RemoteStep::ReadCalibration);
  }
  if (nowMs >= nextStatusAtMs_) {
    nextStatusAtMs_ = nowMs + remoteStatusIntervalMs;
    queue(RemoteStep::RequestStatus);
  }
  // Beside the kernel's driver the MotionPlus is left alone: the driver sets the port up again
  // at each status report that shows it changed, which switches a MotionPlus we start off.
  bool besideKernelDriver = (record_.flags & RemoteKernelDriverBound) != 0;
  bool lookForMotionPlus = !besideKernelDriver && !isMotionPlusKind(decode_.extension) && !motionPlusStarting_ &&
                           decode_.extension != RemoteExtensionPending;
  if (lookForMotionPlus && nowMs >= nextMotionPlusProbeAtMs_) {
    nextMotionPlusProbeAtMs_ = nowMs + remoteMotionPlusProbeIntervalMs;
    queue(RemoteStep::ProbeMotionPlus);
  }
}

bool RemoteSetup::awaitRead(std::uint32_t location, std::uint16_t size) {
  readAddress_ = static_cast<std::uint16_t>(location);
  readSize_ = size;
  readGot_ = 0;
  return output_.sendRead(location, size);
}

bool RemoteSetup::awaitWrite(std::uint32_t location, const std::uint8_t* data, std::uint8_t size) {
  readSize_ = 0;
  return output_.sendWrite(location, data, size);
}

// A write that fails leaves nothing to wait for; the queue goes on.
bool RemoteSetup::perform(RemoteStep step, std::int64_t nowMs) {
  static constexpr std::uint8_t start1 = WiiExtensionInitValue, start2 = WiiExtensionNoEncryption;
  switch (step) {
    case RemoteStep::ReadCalibration: return awaitRead(WiiLocationCalibration, calibrationSize);
    case RemoteStep::RequestStatus: readSize_ = 0; return output_.sendStatusRequest();
    case RemoteStep::StartExtension1: return awaitWrite(WiiLocationExtensionInitFirst, &start1, 1);
    case RemoteStep::StartExtension2: return awaitWrite(WiiLocationExtensionInitSecond, &start2, 1);
    case RemoteStep::ReadExtensionId: return awaitRead(WiiLocationExtensionIdentity, extensionIdSize);
    case RemoteStep::ReadNunchukCalibration: return awaitRead(WiiLocationExtensionCalibration, nunchukCalibrationSize);
    case RemoteStep::ProbeMotionPlus: return awaitRead(WiiLocationMotionPlusIdentity, extensionIdSize);
    case RemoteStep::StartMotionPlus: return awaitWrite(WiiLocationMotionPlusInit, &start1, 1);
    case RemoteStep::SetMotionPlusMode: {
      std::uint8_t mode = WiiMotionPlusAlone;
      if (decode_.extension == RemoteExtensionNunchuk) mode = WiiMotionPlusNunchukPassThrough;
      if (decode_.extension == RemoteExtensionClassic || decode_.extension == RemoteExtensionClassicPro) {
        mode = WiiMotionPlusClassicPassThrough;
      }
      // An extension it cannot pass through still holds its port.
      motionPlusPassing_ = decode_.extension != RemoteExtensionNone;
      motionPlusPortReports_ = 0;
      return awaitWrite(WiiLocationMotionPlusMode, &mode, 1);
    }
    case RemoteStep::CameraClock: output_.sendCamera(WiiOutCameraClock, true); return false;
    case RemoteStep::CameraPower: output_.sendCamera(WiiOutCameraPower, true); return false;
    case RemoteStep::CameraEnableFirst: return awaitWrite(WiiLocationCameraEnable, &WiiCameraEnableFirst, 1);
    case RemoteStep::CameraSensitivity1:
      return awaitWrite(WiiLocationCameraSensitivity, WiiCameraSensitivityBlock1, sizeof(WiiCameraSensitivityBlock1));
    case RemoteStep::CameraSensitivity2:
      return awaitWrite(WiiLocationCameraSensitivity2, WiiCameraSensitivityBlock2, sizeof(WiiCameraSensitivityBlock2));
    case RemoteStep::CameraFormat: {
      std::uint8_t format = extensionPlugged_ ? WiiCameraModeBasic : WiiCameraModeExtended;
      return awaitWrite(WiiLocationCameraMode, &format, 1);
    }
    case RemoteStep::CameraEnableDone: return awaitWrite(WiiLocationCameraEnable, &WiiCameraEnableDone, 1);
    case RemoteStep::SetMode:
      if (output_.sendMode(true, wantedMode())) {
        modeSent_ = wantedMode();
        modeConfirmed_ = false;
        modeLost_ = false;
        modeSentAtMs_ = nowMs;
      }
      return false;
  }
  return false;
}

// Every status report stops the data reports: the mode is set again after each. A change of
// the extension bit starts the extension (or forgets it) first.
void RemoteSetup::onStatus(const std::uint8_t* report, std::int64_t nowMs) {
  record_.battery = report[6];
  record_.flags |= RemoteBatteryKnown;
  if (report[3] & WiiStatusBatteryLow) {
    record_.flags |= RemoteBatteryLow;
  } else {
    record_.flags &= ~RemoteBatteryLow;
  }
  record_.leds = report[3] >> 4;
  if (waiting_ && current_ == RemoteStep::RequestStatus) waiting_ = false;
  nextStatusAtMs_ = nowMs + remoteStatusIntervalMs;

  bool plugged = (report[3] & WiiStatusExtension) != 0;
  if (plugged != extensionPlugged_) {
    extensionPlugged_ = plugged;
    record_.flags &= ~(RemoteHasExtensionData | RemoteMotionPlusActive);
    if (plugged) {
      decode_.extension = RemoteExtensionPending;
      if (motionPlusStarting_) {
        queue(RemoteStep::ReadExtensionId);
      } else {
        queueSequence({RemoteStep::StartExtension1, RemoteStep::StartExtension2, RemoteStep::ReadExtensionId});
      }
    } else {
      decode_.extension = RemoteExtensionNone;
      motionPlusStarting_ = false;
      queueCameraAndMode();
    }
  } else if (plugged && motionPlusStarting_) {
    queue(RemoteStep::ReadExtensionId);
  }
  record_.extension = decode_.extension;
  queue(RemoteStep::SetMode);
}

// Bytes 3 (size - 1 and error), 4-5 (the location's low half), then up to sixteen bytes.
void RemoteSetup::onReadData(const std::uint8_t* report) {
  if (!waiting_ || readSize_ == 0) return;
  std::uint8_t error = report[3] & 0x0F;
  std::uint16_t chunkAt = static_cast<std::uint16_t>((report[4] << 8) | report[5]);
  if (error != 0) {
    if (chunkAt == static_cast<std::uint16_t>(readAddress_ + readGot_) || chunkAt == readAddress_) finishRead(false, error);
    return;
  }
  std::uint16_t chunk = static_cast<std::uint16_t>((report[3] >> 4) + 1);
  if (chunkAt != static_cast<std::uint16_t>(readAddress_ + readGot_) || readGot_ + chunk > readSize_) return;
  for (std::uint16_t i = 0; i < chunk; ++i) readBuffer_[readGot_ + i] = report[6 + i];
  readGot_ = static_cast<std::uint16_t>(readGot_ + chunk);
  if (readGot_ == readSize_) finishRead(true, 0);
}

// Bytes 3 (the report acknowledged) and 4 (its error).
void RemoteSetup::onAcknowledge(const std::uint8_t* report) {
  if (waiting_ && readSize_ == 0 && current_ != RemoteStep::RequestStatus && report[3] == WiiOutWriteMemory) {
    waiting_ = false;
  }
}

void RemoteSetup::finishRead(bool answered, std::uint8_t error) {
  waiting_ = false;
  readSize_ = 0;
  switch (current_) {
    case RemoteStep::ReadCalibration:
      decode_.accelKnown = answered && parseAccelCalibration(readBuffer_, decode_.accel);
      if (!answered && ++calibrationTries_ < remoteCalibrationTries) queue(RemoteStep::ReadCalibration);
      break;
    case RemoteStep::ReadExtensionId:
      finishExtensionId(answered, error);
      break;
    case RemoteStep::ReadNunchukCalibration:
      if (answered) parseNunchukCalibration(readBuffer_, decode_.nunchuk);
      break;
    case RemoteStep::ProbeMotionPlus:
      if (answered && isInactiveMotionPlus(readBuffer_)) {
        motionPlusStarting_ = true;
        queueSequence({RemoteStep::StartMotionPlus, RemoteStep::SetMotionPlusMode, RemoteStep::ReadExtensionId});
      }
      break;
    default:
      break;
  }
}

// An answer that may have been another reader's, or none, is not taken while the port shows
// a device: the identity is asked again, a few times at most.
void RemoteSetup::finishExtensionId(bool answered, std::uint8_t error) {
  if (answered) {
    extensionIdTries_ = 0;
    identified(identifyExtension(readBuffer_));
    return;
  }
  if (extensionPlugged_ && ++extensionIdTries_ < remoteExtensionIdTries) {
    queue(RemoteStep::ReadExtensionId);
    return;
  }
  extensionIdTries_ = 0;
  identified(error == WiiErrorNoExtension ? RemoteExtensionNone : RemoteExtensionUnknown);
}

// A plain Nunchuk's calibration is read at once; behind a MotionPlus its address gives the
// MotionPlus's, so the one read before stays.
void RemoteSetup::identified(RemoteExtensionKind kind) {
  if (motionPlusStarting_ && !isMotionPlusKind(kind) && extensionPlugged_) {
    // The port still showed the device before the switch; the status report that follows
    // the switch asks again.
    return;
  }
  if (isMotionPlusKind(kind)) motionPlusStarting_ = false;
  decode_.extension = extensionPlugged_ || isMotionPlusKind(kind) ? kind : RemoteExtensionNone;
  if (decode_.extension != RemoteExtensionNone) extensionPlugged_ = true;
  record_.extension = decode_.extension;
  record_.flags &= ~(RemoteHasExtensionData | RemoteMotionPlusActive);
  if (isMotionPlusKind(decode_.extension)) record_.flags |= RemoteMotionPlusActive;
  if (decode_.extension == RemoteExtensionNunchuk) {
    decode_.nunchuk = defaultNunchukCalibration();
    queue(RemoteStep::ReadNunchukCalibration);
  }
  queueCameraAndMode();
}

// Old-mode reports still queued after our 0x12 are passed over until ours has come; after
// that, or when another mode keeps coming long after ours was set, the remote was reset or
// another writer set its mode: set up again (a buttons-only report, the mode a remote starts
// in, means a reset: the calibration is read again too).
void RemoteSetup::onDataReport(std::uint8_t reportId, std::int64_t nowMs) {
  if (modeSent_ == 0 || modeLost_) return;
  if (reportId == modeSent_) {
    modeConfirmed_ = true;
    return;
  }
  if (!modeConfirmed_ && nowMs - modeSentAtMs_ < remoteModeSettleMs) return;
  modeLost_ = true;
  if (reportId == WiiInButtons) queue(RemoteStep::ReadCalibration);
  queueCameraAndMode();
}

// An active MotionPlus tells nothing else when an extension is plugged into its own port or
// pulled out: its data show it. It is then switched off through the extension's start, as
// hid-wiimote does; the port shows what is plugged, which is identified, and the look for a
// MotionPlus that follows at once starts it again in the mode for it.
void RemoteSetup::onExtensionData(const std::uint8_t* ext, std::int64_t nowMs) {
  bool held = false;
  if (!isMotionPlusKind(decode_.extension) || motionPlusStarting_ || !readMotionPlusPort(ext, held)) return;
  if (held == motionPlusPassing_) {
    motionPlusPortReports_ = 0;
    return;
  }
  if (++motionPlusPortReports_ < remoteMotionPlusPortReports) return;
  motionPlusPortReports_ = 0;
  decode_.extension = RemoteExtensionPending;
  record_.extension = decode_.extension;
  record_.flags &= ~(RemoteHasExtensionData | RemoteMotionPlusActive);
  nextMotionPlusProbeAtMs_ = nowMs;
  queueSequence({RemoteStep::StartExtension1, RemoteStep::StartExtension2, RemoteStep::ReadExtensionId});
}
