// A small model of the kernel's hid-wiimote as a second writer to the same remote, after
// hid-wiimote-core.c: on a plug it starts the extension (0x55 to 0x04A400F0, 0x00 to
// 0x04A400FB) and reads its identity at 0x04A400FA; its hot-plug timer reads the MotionPlus's
// identity at 0x04A600FA; its scan ends with a status request, and after every status report
// it sets its own reporting mode (buttons only while nobody reads its input devices). Its
// answers reach every reader of the remote, as hidraw copies them.
#ifndef TESTS_REMOTES_SIMKERNELDRIVER_H
#define TESTS_REMOTES_SIMKERNELDRIVER_H

#include <cstdint>

#include "SimHidBus.h"
#include "WiimoteProtocol.h"

class SimKernelDriver {
 public:
  SimKernelDriver(SimWiimote& remote, SimHidBus& bus) : remote_(remote), bus_(bus) {}

  void startExtension() {
    write(WiiLocationExtensionInitFirst, WiiExtensionInitValue);
    write(WiiLocationExtensionInitSecond, WiiExtensionNoEncryption);
    read(WiiLocationExtensionIdentity, 6);
  }
  void probeMotionPlus() { read(WiiLocationMotionPlusIdentity, 6); }
  void requestStatusAndSetItsMode() {
    const std::uint8_t status[2] = {WiiOutStatusRequest, 0};
    remote_.receiveOutputReport(status, sizeof(status), bus_.nowMs());
    const std::uint8_t mode[3] = {WiiOutReportingMode, 0, WiiInButtons};
    remote_.receiveOutputReport(mode, sizeof(mode), bus_.nowMs());
  }

 private:
  void write(std::uint32_t location, std::uint8_t value) {
    std::uint8_t report[22] = {WiiOutWriteMemory};
    putLocation(report, location);
    report[5] = 1;
    report[6] = value;
    remote_.receiveOutputReport(report, wiiOutputLength(WiiOutWriteMemory), bus_.nowMs());
  }
  void read(std::uint32_t location, std::uint16_t size) {
    std::uint8_t report[7] = {WiiOutReadMemory};
    putLocation(report, location);
    report[5] = static_cast<std::uint8_t>(size >> 8);
    report[6] = static_cast<std::uint8_t>(size);
    remote_.receiveOutputReport(report, sizeof(report), bus_.nowMs());
  }
  static void putLocation(std::uint8_t* report, std::uint32_t location) {
    report[1] = static_cast<std::uint8_t>(location >> 24);
    report[2] = static_cast<std::uint8_t>(location >> 16);
    report[3] = static_cast<std::uint8_t>(location >> 8);
    report[4] = static_cast<std::uint8_t>(location);
  }

  SimWiimote& remote_;
  SimHidBus& bus_;
};

#endif
