// Decoders of a Wii Remote's input bytes into the record's fields: plain functions over
// literal bytes, so that each layout is checked against the byte tables of the tests.
#ifndef API_REMOTES_REMOTEDECODE_H
#define API_REMOTES_REMOTEDECODE_H

#include <cstdint>

#include "RemoteRecord.h"

// 10-bit zero and one-g readings of three axes, as a remote or a Nunchuk stores them.
struct AxisCalibration {
  std::uint16_t zero[3];
  std::uint16_t oneG[3];
};

struct NunchukCalibration {
  AxisCalibration accel;
  std::uint8_t stickMin[2], stickCentre[2], stickMax[2];
};

// What the decoders need beyond the report: the calibrations read so far and which
// extension the port holds.
struct RemoteDecodeState {
  AxisCalibration accel;
  bool accelKnown = false;
  NunchukCalibration nunchuk;
  RemoteExtensionKind extension = RemoteExtensionNone;
};

// The core buttons from bytes 1 and 2 of a report, as WiiButton masks.
std::uint32_t decodeCoreButtons(const std::uint8_t* buttons);

// The remote's acceleration in g from bytes 1-5 (the low bits ride in the button bytes).
void decodeAcceleration(const std::uint8_t* fromButtons, const AxisCalibration& calibration, float (&g)[3]);

// Four dots: twelve bytes of the extended format (with sizes), or ten of the basic.
void decodeExtendedDots(const std::uint8_t* bytes, RemoteDotRecord (&dots)[4]);
void decodeBasicDots(const std::uint8_t* bytes, RemoteDotRecord (&dots)[4]);

// The eight bytes at 0x0016; false when they cannot be a calibration.
bool parseAccelCalibration(const std::uint8_t* bytes, AxisCalibration& calibration);
// The sixteen bytes at 0x04A40020; false (and the calibration left alone) unless their
// checksum holds and their values are in order.
bool parseNunchukCalibration(const std::uint8_t* bytes, NunchukCalibration& calibration);
NunchukCalibration defaultNunchukCalibration();

// The six identity bytes at 0x04A400FA.
RemoteExtensionKind identifyExtension(const std::uint8_t* id);
// The six bytes at 0x04A600FA of a MotionPlus not yet switched into the port.
bool isInactiveMotionPlus(const std::uint8_t* id);

// Six extension bytes into the record's extension fields. interleaved: the layouts of a
// Nunchuk or Classic Controller behind an active MotionPlus.
void decodeNunchuk(const std::uint8_t* ext, bool interleaved, const NunchukCalibration& calibration, RemoteRecord& record);
void decodeClassic(const std::uint8_t* ext, bool interleaved, RemoteRecord& record);
void decodeMotionPlus(const std::uint8_t* ext, RemoteRecord& record);
// Behind an active MotionPlus the two devices' data alternate: bit 1 of byte 5 tells them apart.
bool isMotionPlusData(const std::uint8_t* ext);
// Whether something is plugged into an active MotionPlus's own port: bit 0 of byte 4 in the
// data of either device. False when the bytes tell nothing (bit 0 of byte 5 set, as in all FF
// while the port changes).
bool readMotionPlusPort(const std::uint8_t* ext, bool& held);

// The extension bytes of one data report, by the extension the port holds.
void decodeExtension(const std::uint8_t* ext, const RemoteDecodeState& state, RemoteRecord& record);

#endif
