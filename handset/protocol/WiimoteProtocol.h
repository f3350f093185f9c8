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
// The extension behind the port: initialisation without encryption (0x55 to F0, then 0x00 to
// FB), its six identifying bytes at FA and its calibration at 20.
constexpr std::uint32_t WiiLocationExtensionInitFirst = 0x04A400F0;   // write 55
constexpr std::uint32_t WiiLocationExtensionInitSecond = 0x04A400FB;  // write 00
constexpr std::uint32_t WiiLocationExtensionIdentity = 0x04A400FA;    // 6 bytes
constexpr std::uint32_t WiiLocationExtensionCalibration = 0x04A40020;  // 16 bytes
// A MotionPlus that is not active answers in a block of its own; activated with its mode
// byte at FE it takes the extension's place at 0x04A400xx.
constexpr std::uint32_t WiiLocationMotionPlusInit = 0x04A600F0;      // write 55
constexpr std::uint32_t WiiLocationMotionPlusIdentity = 0x04A600FA;  // 6 bytes
constexpr std::uint32_t WiiLocationMotionPlusMode = 0x04A600FE;      // write a WiiMotionPlusMode
constexpr std::uint8_t WiiExtensionInitValue = 0x55;
constexpr std::uint8_t WiiExtensionNoEncryption = 0x00;

// Camera modes (WiiLocationCameraMode): the format of the dots in the data reports.
constexpr std::uint8_t WiiCameraModeBasic = 0x01;     // 10 bytes for four dots, no sizes
constexpr std::uint8_t WiiCameraModeExtended = 0x03;  // 3 bytes a dot, with its size
constexpr std::uint8_t WiiCameraModeFull = 0x05;      // 9 bytes a dot, across two reports

// The camera's enable register: 0x01 first, 0x08 once set up (as hid-wiimote writes them).
constexpr std::uint8_t WiiCameraEnableFirst = 0x01;
constexpr std::uint8_t WiiCameraEnableDone = 0x08;
// The sensitivity blocks every peer writes (the maximum sensitivity setting).
constexpr std::uint8_t WiiCameraSensitivityBlock1[9] = {0x02, 0x00, 0x00, 0x71, 0x01, 0x00, 0xAA, 0x00, 0x64};
constexpr std::uint8_t WiiCameraSensitivityBlock2[2] = {0x63, 0x03};

// MotionPlus modes, the byte written to WiiLocationMotionPlusMode; also byte 4 of its
// identity once active.
constexpr std::uint8_t WiiMotionPlusAlone = 0x04;
constexpr std::uint8_t WiiMotionPlusNunchukPassThrough = 0x05;
constexpr std::uint8_t WiiMotionPlusClassicPassThrough = 0x07;

// The six identifying bytes at WiiLocationExtensionIdentity (and at
// WiiLocationMotionPlusIdentity for a MotionPlus not yet active).
constexpr std::uint8_t WiiIdentityNunchuk[6] = {0x00, 0x00, 0xA4, 0x20, 0x00, 0x00};
constexpr std::uint8_t WiiIdentityClassic[6] = {0x00, 0x00, 0xA4, 0x20, 0x01, 0x01};
constexpr std::uint8_t WiiIdentityClassicPro[6] = {0x01, 0x00, 0xA4, 0x20, 0x01, 0x01};
constexpr std::uint8_t WiiIdentityMotionPlusInactive[6] = {0x00, 0x00, 0xA6, 0x20, 0x00, 0x05};
// Active: 00 00 A4 20, then the mode, then 05.
constexpr std::uint8_t WiiIdentityMotionPlusLast = 0x05;

// Bits of byte 3 of a status report; byte 6 is the battery level.
constexpr std::uint8_t WiiStatusBatteryLow = 0x01;
constexpr std::uint8_t WiiStatusExtension = 0x02;
constexpr std::uint8_t WiiStatusSpeaker = 0x04;
constexpr std::uint8_t WiiStatusCamera = 0x08;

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

// One dot of the extended camera format: X low, Y low, then Y high (bits 7-6), X high
// (5-4) and the size (3-0); FF FF FF where the camera sees none.
struct WiiExtendedDot {
  std::uint16_t x, y;
  std::uint8_t size;
  bool found;
};

constexpr WiiExtendedDot wiiExtendedDot(const std::uint8_t* b) {
  return WiiExtendedDot{static_cast<std::uint16_t>(b[0] | ((b[2] & 0x30) << 4)),
                        static_cast<std::uint16_t>(b[1] | ((b[2] & 0xC0) << 2)), static_cast<std::uint8_t>(b[2] & 0x0F),
                        !(b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF)};
}

// Nunchuk buttons, as the API counts them (1 = pressed); the remote sends them active-low.
enum WiiNunchukButton : std::uint8_t {
  WiiNunchukC = 0x01,
  WiiNunchukZ = 0x02,
};

// Classic Controller buttons as bytes 4 (high) and 5 of its data, 1 = pressed; the remote
// sends them active-low.
enum WiiClassicButton : std::uint16_t {
  WiiClassicRight = 0x8000,
  WiiClassicDown = 0x4000,
  WiiClassicLeftTrigger = 0x2000,
  WiiClassicMinus = 0x1000,
  WiiClassicHome = 0x0800,
  WiiClassicPlus = 0x0400,
  WiiClassicRightTrigger = 0x0200,
  WiiClassicZL = 0x0080,
  WiiClassicB = 0x0040,
  WiiClassicY = 0x0020,
  WiiClassicA = 0x0010,
  WiiClassicX = 0x0008,
  WiiClassicZR = 0x0004,
  WiiClassicLeft = 0x0002,
  WiiClassicUp = 0x0001,
};
constexpr std::uint16_t WiiClassicButtonsAll = 0xFEFF;

// MotionPlus data: three 14-bit rates, 8192 at rest.
constexpr std::uint16_t WiiMotionPlusRateAtRest = 8192;
constexpr std::uint16_t WiiMotionPlusRateMax = 0x3FFF;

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
