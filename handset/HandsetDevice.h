// The whole state of one Wii Remote connection: the link, the report buffers, the decoded
// input, the calibration, the flags, and the progress of the one outstanding memory read.
// Lifecycle in HandsetLifecycle.cpp, reports and input in HandsetProtocol.cpp, memory
// reads and writes in HandsetMemory.cpp, the camera in HandsetInfrared.cpp.
#ifndef HANDSET_HANDSETDEVICE_H
#define HANDSET_HANDSETDEVICE_H

#include <cstdint>

#include "HidLink.h"
#include "WiimoteProtocol.h"

constexpr std::uint16_t wiimoteVendorId = 0x057E;
// The original remote and the Wii Remote Plus (built-in motion sensor), which speaks the
// same report protocol; both count as matches, in listing order.
constexpr std::uint16_t wiimoteProductIds[] = {0x0306, 0x0330};
constexpr std::uint32_t wiimoteProductIdCount = sizeof(wiimoteProductIds) / sizeof(wiimoteProductIds[0]);
constexpr std::uint32_t reportSize = WiiReportMaxLength;
constexpr std::uint32_t reportTimeoutMs = 50;
// After its one report, a poll takes at most this many more that are already waiting: more
// than either kernel queues for a handle (hidraw 64, Windows 32 by default), few enough
// that a remote flooding faster than it can be read cannot hold the call.
constexpr int backlogReadLimit = 64;
// A memory read gives up after this many polls without its answer (64 x 50 ms at most
// when the remote stays silent).
constexpr int memReadPollLimit = 64;

enum MemReadState : std::int32_t {
  MemReadPending = 0,
  MemReadIdle = 1,
  MemReadDone = 2,
  MemReadFailed = 3,
};

enum Button {
  ButtonA,
  ButtonB,
  ButtonOne,
  ButtonTwo,
  ButtonPlus,
  ButtonMinus,
  ButtonHome,
  ButtonUp,
  ButtonDown,
  ButtonLeft,
  ButtonRight,
  ButtonCount,
};

struct AccelCalibration {
  std::uint8_t zeroX, zeroY, zeroZ;
  std::uint8_t oneGX, oneGY, oneGZ;
};

struct AccelRaw {
  std::uint8_t x, y, z;
};

struct IrDots {
  std::uint16_t x1, y1, x2, y2;
  std::uint8_t size1, size2;
  bool found1, found2;
};

class HandsetDevice {
 public:
  HandsetDevice();
  ~HandsetDevice();
  HandsetDevice(const HandsetDevice&) = delete;
  HandsetDevice& operator=(const HandsetDevice&) = delete;

  // Lifecycle.
  void reset();
  bool connect(std::int32_t index);
  bool disconnect();
  bool setRumble(bool on);

  // Output reports.
  bool setReportingMode(std::uint32_t mode);
  bool sendModeReport(bool continuous, std::uint8_t reportId);
  bool sendLedReport();
  void clearOutReport();

  // Input.
  bool pollReport();
  bool accelReceived() const;
  void decodeButtons(const std::uint8_t* bytes);
  void decodeAccel(const std::uint8_t* bytes);
  void decodeIr(const std::uint8_t* bytes);

  // Memory of the remote.
  bool requestMemoryRead(std::uint32_t location, std::uint16_t size, std::uint8_t* dest);
  void handleReadReply(const std::uint8_t* reply);
  bool readMemory(std::uint32_t location, std::uint16_t size, std::uint8_t* dest);
  bool readCalibration();
  void calibratedAccel(float& x, float& y, float& z) const;
  bool writeMemory(std::uint32_t location, std::uint8_t size, const std::uint8_t* data);
  bool probeExtension();

  // Infrared camera and reporting.
  bool enableIr();
  bool disableIr();
  bool irPoint1(float& x, float& y) const;
  bool irPoint2(float& x, float& y) const;
  bool startReporting();
  bool stopReporting();

  // Fields in their documented order; the exports read only buttons and irDots.
  std::int32_t memReadState;
  std::uint8_t* memReadDest;
  std::uint16_t memReadSize;
  std::uint16_t memReadReceived;
  std::uint16_t memReadAddress;
  AccelCalibration accelCalibration;
  bool buttons[ButtonCount];
  AccelRaw accelRaw;
  IrDots irDots;
  bool rumble;
  std::uint32_t reportingMode;
  HidLink link;
  bool extensionActive;
  bool irActive;
  bool reportingActive;
  std::uint8_t outReport[reportSize];
  std::uint8_t inReport[reportSize];
  // inReport was filled by the latest poll's read, not left from an earlier one.
  bool inReportFresh;
  // Some read has filled inReport since the object was created (like inReport, kept
  // across reset and reconnection).
  bool inReportEverRead;
  // Bytes the latest fresh read put into inReport (the rest of it is zero-filled).
  std::uint32_t inReportLength;
  // A report carrying acceleration has been read since reset: before it, the axes have no
  // value of this connection.
  bool accelSinceReset;
  // The data report ID of the last reporting mode sent, and whether a report of it has come
  // since: reports of another mode after that mean the remote was reset.
  std::uint8_t modeReportId;
  bool modeConfirmed;
  // The poll's latest report made the reset reaction run.
  bool resetReacted;

 private:
  // A report shorter than leastLength for its ID is not decoded, as in the kernel's hid-wiimote.
  struct InputHandler {
    std::uint8_t reportId;
    std::uint32_t leastLength;
    bool (HandsetDevice::*handle)();
  };
  static const InputHandler inputHandlers[];

  bool readInReport(std::uint32_t timeoutMs);
  bool dispatchInReport();
  bool onStatus();
  bool onReadData();
  bool onAcknowledge();
  bool onButtons();
  bool onButtonsAccel();
  bool onButtonsAccelIr();
  bool onDataReport();

  void beginOutReport(std::uint8_t reportId);
  void putLocation(std::uint32_t location);
  bool sendOutReport();
  bool sendIrEnable(std::uint8_t reportId, bool on);
  void abandonMemoryRead();
};

#endif
