// The Wii Remote's report protocol by name, shared by the handset libraries and the simulated
// remote: report IDs, the flag bits of byte 1, the locations in the remote's memory and
// registers, the button masks and each report's length (report ID included) as the remote
// sends and takes it over Bluetooth.
#ifndef HANDSET_PROTOCOL_WIIMOTEPROTOCOL_H
#define HANDSET_PROTOCOL_WIIMOTEPROTOCOL_H

#include <cstdint>

// Output reports.
constexpr std::uint8_t WiiOutRumble = 0x10;         // the rumble bit alone
constexpr std::uint8_t WiiOutLeds = 0x11;          // LEDs in bits 4-7, rumble
constexpr std::uint8_t WiiOutReportingMode = 0x12;  // continuous bit, then the data report ID
constexpr std::uint8_t WiiOutCameraClock = 0x13;    // camera bit
constexpr std::uint8_t WiiOutSpeakerEnable = 0x14;
constexpr std::uint8_t WiiOutStatusRequest = 0x15;
constexpr std::uint8_t WiiOutWriteMemory = 0x16;  // location, size, 16 data bytes
constexpr std::uint8_t WiiOutReadMemory = 0x17;   // location, size (16 bits, high byte first)
constexpr std::uint8_t WiiOutSpeakerData = 0x18;
constexpr std::uint8_t WiiOutSpeakerMute = 0x19;
constexpr std::uint8_t WiiOutCameraPower = 0x1A;  // camera bit

// Input reports.
constexpr std::uint8_t WiiInStatus = 0x20;
constexpr std::uint8_t WiiInReadData = 0x21;
constexpr std::uint8_t WiiInAcknowledge = 0x22;
constexpr std::uint8_t WiiInButtons = 0x30;
constexpr std::uint8_t WiiInButtonsAccel = 0x31;
constexpr std::uint8_t WiiInButtonsExtension8 = 0x32;
constexpr std::uint8_t WiiInButtonsAccelIr = 0x33;
constexpr std::uint8_t WiiInButtonsExtension19 = 0x34;
constexpr std::uint8_t WiiInButtonsAccelExtension = 0x35;
constexpr std::uint8_t WiiInButtonsIrExtension = 0x36;
constexpr std::uint8_t WiiInButtonsAccelIrExtension = 0x37;
constexpr std::uint8_t WiiInExtension = 0x3D;
constexpr std::uint8_t WiiInInterleavedA = 0x3E;
constexpr std::uint8_t WiiInInterleavedB = 0x3F;

// Bits of byte 1 of an output report.
constexpr std::uint8_t WiiFlagRumble = 0x01;
constexpr std::uint8_t WiiFlagAcknowledge = 0x02;  // ask for an acknowledgement (0x22)
constexpr std::uint8_t WiiFlagEnable = 0x04;       // continuous reporting (0x12), camera on (0x13, 0x1A)
// Bit of the location's top byte that selects the register space instead of the EEPROM.
constexpr std::uint8_t WiiSpaceRegisters = 0x04;

// Locations in the remote.
constexpr std::uint32_t WiiLocationCalibration = 0x00000016;     // 0 g X Y Z, skip, 1 g X Y Z
constexpr std::uint32_t WiiLocationExtensionInit = 0x04A40040;   // write 00
constexpr std::uint32_t WiiLocationExtensionProbe = 0x04A40020;  // 16 bytes
constexpr std::uint32_t WiiLocationCameraEnable = 0x04B00030;
constexpr std::uint32_t WiiLocationCameraSensitivity = 0x04B00000;  // 9 bytes
constexpr std::uint32_t WiiLocationCameraSensitivity2 = 0x04B0001A;  // 2 bytes
constexpr std::uint32_t WiiLocationCameraMode = 0x04B00033;

// Read and write error codes of the remote.
constexpr std::uint8_t WiiErrorNoExtension = 7;
constexpr std::uint8_t WiiErrorBadAddress = 8;
// Byte 3 of a read-data report (0x21): the chunk's length less one in bits 4-7, its error
// code in bits 0-3.
constexpr std::uint8_t WiiReadErrorBits = 0x0F;

// Core buttons as the two button bytes of an input report: byte 1 high, byte 2 low.
enum WiiButton : std::uint16_t {
  WiiButtonLeft = 0x0100,
  WiiButtonRight = 0x0200,
  WiiButtonDown = 0x0400,
  WiiButtonUp = 0x0800,
  WiiButtonPlus = 0x1000,
  WiiButtonTwo = 0x0001,
  WiiButtonOne = 0x0002,
  WiiButtonB = 0x0004,
  WiiButtonA = 0x0008,
  WiiButtonMinus = 0x0010,
  WiiButtonHome = 0x0080,
};

// The longest report either way; Windows passes every input report at this length.
constexpr std::uint32_t WiiReportMaxLength = 22;

// Each report's length on the wire, report ID included: what the remote sends (the least an
// input report's decoder may be given, as the kernel's hid-wiimote checks it) and what it
// takes. 0 for an ID it does not use.
constexpr std::uint32_t wiiInputLength(std::uint8_t id) {
  switch (id) {
    case WiiInStatus: return 7;
    case WiiInReadData: return 22;
    case WiiInAcknowledge: return 5;
    case WiiInButtons: return 3;
    case WiiInButtonsAccel: return 6;
    case WiiInButtonsExtension8: return 11;
    case WiiInButtonsAccelIr: return 18;
    case WiiInButtonsExtension19:
    case WiiInButtonsAccelExtension:
    case WiiInButtonsIrExtension:
    case WiiInButtonsAccelIrExtension:
    case WiiInExtension:
    case WiiInInterleavedA:
    case WiiInInterleavedB: return 22;
    default: return 0;
  }
}

constexpr std::uint32_t wiiOutputLength(std::uint8_t id) {
  switch (id) {
    case WiiOutRumble:
    case WiiOutLeds:
    case WiiOutCameraClock:
    case WiiOutSpeakerEnable:
    case WiiOutStatusRequest:
    case WiiOutSpeakerMute:
    case WiiOutCameraPower: return 2;
    case WiiOutReportingMode: return 3;
    case WiiOutReadMemory: return 7;
    case WiiOutWriteMemory:
    case WiiOutSpeakerData: return 22;
    default: return 0;
  }
}

#endif
