// A simulated Nintendo Wii Remote: the protocol model alone, without any bus. The host
// side feeds it output reports and takes the input reports it answers with or streams;
// the player side presses buttons, tilts it, moves the four infrared dots, plugs a Nunchuk,
// a Classic Controller (Pro) or a MotionPlus (with either behind it) and works their
// inputs, and drains the battery. Time is passed in by the caller, so any clock (simulated
// or real) can drive it.
#ifndef SIM_HID_SIMWIIMOTE_H
#define SIM_HID_SIMWIIMOTE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "SimCameraDots.h"
#include "SimExtension.h"
#include "SimMotionPlus.h"
#include "WiimoteProtocol.h"

using WiiReport = std::array<std::uint8_t, WiiReportMaxLength>;

class SimWiimote {
 public:
  static constexpr std::uint64_t streamIntervalMs = 10;
  static constexpr std::uint32_t calibrationAddress = WiiLocationCalibration;

  SimWiimote();

  // Host side: one output report in, received at atMs; input reports out, the answers that
  // are due first, then the data report of the current mode when it is due.
  void receiveOutputReport(const std::uint8_t* report, std::size_t length, std::uint64_t atMs = 0);
  bool nextInputTime(std::uint64_t nowMs, std::uint64_t& dueMs) const;
  WiiReport takeInputReport(std::uint64_t atMs);

  // Player side.
  void setButtons(std::uint16_t pressed);
  void setAccel(std::uint8_t x, std::uint8_t y, std::uint8_t z);
  void setDot(int index, std::uint16_t x, std::uint16_t y, std::uint8_t size);
  void hideDot(int index);
  // An extension in the port (or in a MotionPlus's own port, when one is plugged). Plugging
  // or unplugging one the host can see sends a status report and stops the data reports
  // until the host sets a mode again; behind an active MotionPlus only the MotionPlus's
  // extension bit tells. Plugging while one is in replaces it.
  void plugExtension(SimExtensionKind kind = SimExtensionKind::Nunchuk);
  void unplugExtension();
  void setNunchukStick(std::uint8_t x, std::uint8_t y) { extension_.setNunchukStick(x, y); }
  void setNunchukAccel(std::uint16_t x, std::uint16_t y, std::uint16_t z) { extension_.setNunchukAccel(x, y, z); }
  void setNunchukButtons(std::uint8_t pressed) { extension_.setNunchukButtons(pressed); }
  void setClassicSticks(std::uint8_t leftX, std::uint8_t leftY, std::uint8_t rightX, std::uint8_t rightY) {
    extension_.setClassicSticks(leftX, leftY, rightX, rightY);
  }
  void setClassicTriggers(std::uint8_t left, std::uint8_t right) { extension_.setClassicTriggers(left, right); }
  void setClassicButtons(std::uint16_t pressed) { extension_.setClassicButtons(pressed); }
  // A MotionPlus goes in between the remote and its extension, inactive: no status report,
  // nothing changes for the host until it activates it. Unplugging an active one is seen
  // as the extension port emptied (and filled again when an extension stays behind).
  void plugMotionPlus();
  void unplugMotionPlus();
  void setMotionPlusRates(std::uint16_t yaw, std::uint16_t roll, std::uint16_t pitch) {
    motionPlus_.setRates(yaw, roll, pitch);
  }
  void setMotionPlusSlow(bool yaw, bool roll, bool pitch) { motionPlus_.setSlow(yaw, roll, pitch); }
  // Status report byte 6, and its low-battery flag; neither sends a report by itself.
  void setBatteryLevel(std::uint8_t level) { batteryLevel_ = level; }
  void setBatteryLow(bool low) { batteryLow_ = low; }
  void setCalibration(const std::uint8_t zero[3], const std::uint8_t oneG[3]);
  // A silent remote answers nothing and streams nothing.
  void setSilent(bool silent);
  // Switched off and on again behind an adapter that keeps its slot: it comes back as from
  // power-up, sending 0x30 on change with the camera off, LEDs and rumble off, no answer
  // pending, and no status report to tell.
  void powerCycle();
  // Each answer (read data, acknowledgement, status) becomes due this long after the output
  // report that caused it was received: the link's round trip. 0 (the default): at once.
  void setRoundTripMs(std::uint64_t ms) { roundTripMs_ = ms; }
  // Numbered data reports: the X acceleration byte of each is its number (counting from 0,
  // wrapping at 256), so that a reader can tell which report a value came from.
  void numberDataReports(bool numbered) { numbered_ = numbered; }

  // What the host has made of it.
  std::uint8_t dataReportId() const { return dataReportId_; }
  bool continuous() const { return continuous_; }
  bool streaming() const;
  bool rumble() const { return rumble_; }
  std::uint8_t leds() const { return leds_; }
  bool cameraReady() const;
  bool extensionPlugged() const { return extensionPlugged_; }
  SimExtensionKind extensionKind() const { return extension_.kind(); }
  bool motionPlusPlugged() const { return motionPlusPlugged_; }
  bool motionPlusActive() const { return motionPlusPlugged_ && motionPlus_.active(); }
  std::uint8_t cameraMode() const;
  bool peek(std::uint32_t address, std::uint8_t& value) const;
  // The data report of that ID as the remote would send it now (an ID it does not stream:
  // the buttons alone), without sending it.
  WiiReport dataReportNow(std::uint8_t reportId) const;

 private:
  static constexpr std::size_t eepromSize = 0x1700;
  static constexpr std::size_t registerBlockSize = 0x100;
  static constexpr int dotCount = simDotCount;

  struct Answer {
    std::uint64_t dueMs;
    WiiReport report;
  };

  void queueAnswer(const WiiReport& report);
  bool nextStreamTime(std::uint64_t nowMs, std::uint64_t& dueMs) const;
  std::uint8_t* locate(std::uint32_t address, std::size_t size, std::uint8_t& error);
  void handleMemoryRead(std::uint32_t address, std::uint16_t size);
  void handleMemoryWrite(std::uint32_t address, const std::uint8_t* data, std::uint8_t size);
  void acknowledge(std::uint8_t reportId, std::uint8_t error);
  void queueStatus();
  void queueStatusWithExtension(bool extensionBit);
  bool extensionVisible() const;
  std::uint8_t* extensionPortRegisters();
  void afterRegisterWrite(std::uint32_t address, std::uint8_t size);
  void deactivateMotionPlus();
  bool hasExtensionBytes(std::uint8_t reportId) const;
  WiiReport beginInputReport(std::uint8_t reportId) const;
  WiiReport composeDataReport() const;
  void putInfrared(std::uint8_t* bytes, std::size_t length) const;
  void putExtension(std::uint8_t* bytes, std::size_t length) const;
  bool extensionsTurn() const;

  std::array<std::uint8_t, eepromSize> eeprom_;
  std::array<std::uint8_t, registerBlockSize> speakerRegisters_;
  std::array<std::uint8_t, registerBlockSize> cameraRegisters_;
  std::deque<Answer> answers_;
  std::uint64_t roundTripMs_ = 0;
  std::uint64_t receivedAtMs_ = 0;

  std::uint16_t buttons_ = 0;
  std::uint8_t accel_[3] = {0x80, 0x80, 0x9A};
  SimDot dots_[dotCount] = {};
  SimExtension extension_;
  bool extensionPlugged_ = false;
  SimMotionPlus motionPlus_;
  bool motionPlusPlugged_ = false;
  // An active MotionPlus passing an extension through alternates its data with the
  // extension's, one data report each.
  bool extensionsTurnNext_ = false;
  std::uint8_t batteryLevel_ = 0xC8;
  bool batteryLow_ = false;
  bool silent_ = false;

  bool rumble_ = false;
  std::uint8_t leds_ = 0;
  bool cameraClock_ = false;
  bool cameraPower_ = false;
  std::uint8_t dataReportId_ = 0x30;
  bool continuous_ = false;
  // A status report stops the data reports until the host sets a mode again.
  bool streamingStopped_ = false;
  bool streamedSinceMode_ = false;
  std::uint64_t lastStreamMs_ = 0;
  WiiReport lastStreamed_ = {};
  bool numbered_ = false;
  std::uint8_t nextNumber_ = 0;
};

#endif
