// The set-up of one remote as a small visible state machine, run by the reads as hid-wiimote
// runs its memory reads: a queue of steps, one answer awaited at a time (a memory read's
// data, a write's acknowledgement, a status report), each step's output sent as the queue
// reaches it. Status reports, data reports of another mode, the battery's and the
// MotionPlus's rounds add steps; the reads' clock drives the waits and the rounds.
#ifndef API_REMOTES_REMOTESETUP_H
#define API_REMOTES_REMOTESETUP_H

#include <cstdint>
#include <initializer_list>

#include "RemoteDecode.h"
#include "RemoteOutput.h"
#include "RemoteRecord.h"

enum class RemoteStep : std::uint8_t {
  ReadCalibration,
  RequestStatus,
  StartExtension1,
  StartExtension2,
  ReadExtensionId,
  ReadNunchukCalibration,
  ProbeMotionPlus,
  StartMotionPlus,
  SetMotionPlusMode,
  CameraClock,
  CameraPower,
  CameraEnableFirst,
  CameraSensitivity1,
  CameraSensitivity2,
  CameraFormat,
  CameraEnableDone,
  SetMode,
};

// A status request this often (the battery), and, while no MotionPlus is active, a look at
// the MotionPlus's own address this often: the remote tells nothing when one is plugged.
constexpr std::int64_t remoteStatusIntervalMs = 30000;
constexpr std::int64_t remoteMotionPlusProbeIntervalMs = 3000;
// How long a step waits for its answer before the queue goes on without it. The answer may
// wait in the device's queue behind reports nobody read meanwhile (the caller stopped reading
// for a while): an overdue answer is given up only once the queue was read through, a read
// that found nothing or more reports than either system queues (hidraw 64, Windows 32).
constexpr std::int64_t remoteAnswerWaitMs = 1000;
constexpr int remoteQueueDepth = 64;
// A calibration read that got no answer is asked again, this often at most.
constexpr int remoteCalibrationTries = 3;
// Once those tries are spent, one more this often while the calibration is unknown: a remote
// silent for a while after open still gets its acceleration once it answers.
constexpr std::int64_t remoteCalibrationRetryMs = 3000;
// The extension's identity is asked again, this often at most, when no answer or an error
// came while the port shows a device: the kernel's driver reads the MotionPlus's identity at
// 0x04A600FA, and its answer carries the same low half (0x00FA) as ours, so its "no device"
// can be taken for ours.
constexpr int remoteExtensionIdTries = 4;
// An active MotionPlus's data that show its own port otherwise than when it was started, this
// many reports running: something was plugged into it or pulled out, and it is started again.
constexpr int remoteMotionPlusPortReports = 3;
// Data reports of another mode this long after our mode was set, none of ours among them:
// another writer's mode came after ours (the kernel's driver), so ours is set again.
constexpr std::int64_t remoteModeSettleMs = 500;

class RemoteSetup {
 public:
  RemoteSetup(RemoteOutput& output, RemoteDecodeState& decode, RemoteRecord& record);

  // Forgets everything and queues the opening steps: calibration, status, camera, mode.
  void start(std::int64_t nowMs);
  // Sends the queued steps in order until one awaits an answer; gives up on an answer that
  // is overdue; adds the periodic rounds when the queue is empty.
  void advance(std::int64_t nowMs);

  void onStatus(const std::uint8_t* report, std::int64_t nowMs);
  void onReadData(const std::uint8_t* report);
  void onAcknowledge(const std::uint8_t* report);
  void onDataReport(std::uint8_t reportId, std::int64_t nowMs);
  // The six extension bytes of a data report that carries them.
  void onExtensionData(const std::uint8_t* ext, std::int64_t nowMs);
  // Every read: a report came (true) or none within the slice.
  void onRead(bool reportCame, std::int64_t nowMs);

  bool idle() const { return !waiting_ && count_ == 0; }
  bool extensionPlugged() const { return extensionPlugged_; }
  std::uint8_t wantedMode() const;

 private:
  static constexpr int capacity = 32;

  void queue(RemoteStep step);
  void queueSequence(std::initializer_list<RemoteStep> sequence);
  void queueCameraAndMode();
  // Sends the step's output; true when it awaits an answer.
  bool perform(RemoteStep step, std::int64_t nowMs);
  bool awaitRead(std::uint32_t location, std::uint16_t size);
  bool awaitWrite(std::uint32_t location, const std::uint8_t* data, std::uint8_t size);
  void finishRead(bool answered, std::uint8_t error);
  void identified(RemoteExtensionKind kind);
  void finishExtensionId(bool answered, std::uint8_t error);
  void addRounds(std::int64_t nowMs);

  RemoteOutput& output_;
  RemoteDecodeState& decode_;
  RemoteRecord& record_;

  RemoteStep steps_[capacity];
  int head_ = 0;
  int count_ = 0;
  bool waiting_ = false;
  RemoteStep current_ = RemoteStep::SetMode;
  std::int64_t deadlineMs_ = 0;
  int overdueReports_ = 0;
  bool overdueSilence_ = false;
  int calibrationTries_ = 0;
  std::int64_t nextCalibrationAtMs_ = 0;
  int extensionIdTries_ = 0;

  std::uint8_t readBuffer_[16] = {};
  std::uint16_t readAddress_ = 0;
  std::uint16_t readSize_ = 0;
  std::uint16_t readGot_ = 0;

  bool extensionPlugged_ = false;
  bool motionPlusStarting_ = false;
  // Whether the MotionPlus was started passing an extension through, and how many reports
  // running its data have shown otherwise.
  bool motionPlusPassing_ = false;
  int motionPlusPortReports_ = 0;
  std::uint8_t modeSent_ = 0;
  bool modeConfirmed_ = false;
  bool modeLost_ = false;
  std::int64_t modeSentAtMs_ = 0;
  std::int64_t nextStatusAtMs_ = 0;
  std::int64_t nextMotionPlusProbeAtMs_ = 0;
};

#endif
