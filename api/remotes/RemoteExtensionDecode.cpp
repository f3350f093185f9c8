// The extension's bytes: Nunchuk, Classic Controller (and Pro), MotionPlus, and the identity
// that tells them apart. Layouts as the kernel's hid-wiimote reads them.
#include <cmath>

#include "RemoteDecode.h"
#include "WiimoteProtocol.h"

namespace {

constexpr NunchukCalibration nunchukDefaults = {{{0x200, 0x200, 0x200}, {0x2CC, 0x2CC, 0x2CC}}, {0x20, 0x20}, {0x80, 0x80},
                                                {0xE0, 0xE0}};

float clampUnit(float value) { return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value); }

float stickAxis(std::uint8_t raw, std::uint8_t low, std::uint8_t centre, std::uint8_t high) {
  int offset = raw - centre;
  int range = offset >= 0 ? high - centre : centre - low;
  return range > 0 ? clampUnit(static_cast<float>(offset) / static_cast<float>(range)) : NAN;
}

float calibratedAxis(std::uint16_t raw, std::uint16_t zero, std::uint16_t oneG) {
  if (oneG == zero) return NAN;
  return static_cast<float>((static_cast<double>(raw) - zero) / (static_cast<double>(oneG) - zero));
}

// Sixty-four steps a side for the left stick, thirty-two for the right.
float centredAxis(int raw, int centre) { return clampUnit(static_cast<float>(raw - centre) / static_cast<float>(centre)); }

// The rate in degrees per second: 14 bits around 8192, full scale 440 deg/s slow, 2000 fast.
float rate(std::uint16_t raw, bool slow) { return static_cast<float>((raw - 8192) * (slow ? 440.0 : 2000.0) / 8192.0); }

void clearExtensionFields(RemoteRecord& record) {
  record.extensionButtons = 0;
  float* pairs[] = {record.leftStick, record.rightStick, record.triggers};
  for (float* pair : pairs) pair[0] = pair[1] = NAN;
  for (float& axis : record.nunchukAcceleration) axis = NAN;
}

}  // namespace

NunchukCalibration defaultNunchukCalibration() { return nunchukDefaults; }

// Accel zero X Y Z and low bits, one g X Y Z and low bits, stick X max min centre, Y alike,
// then two checksum bytes: the sum of the fourteen plus 0x55, and plus 0xAA.
bool parseNunchukCalibration(const std::uint8_t* bytes, NunchukCalibration& calibration) {
  std::uint8_t sum = 0;
  for (int i = 0; i < 14; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  if (bytes[14] != static_cast<std::uint8_t>(sum + 0x55) || bytes[15] != static_cast<std::uint8_t>(sum + 0xAA)) return false;
  NunchukCalibration read;
  if (!parseAccelCalibration(bytes, read.accel)) return false;
  for (int axis = 0; axis < 2; ++axis) {
    read.stickMax[axis] = bytes[8 + 3 * axis];
    read.stickMin[axis] = bytes[9 + 3 * axis];
    read.stickCentre[axis] = bytes[10 + 3 * axis];
    if (!(read.stickMin[axis] < read.stickCentre[axis] && read.stickCentre[axis] < read.stickMax[axis])) return false;
  }
  calibration = read;
  return true;
}

// Bytes 4 and 5 name the kind; all FF is an empty port.
RemoteExtensionKind identifyExtension(const std::uint8_t* id) {
  bool allSet = true;
  for (int i = 0; i < 6; ++i) allSet = allSet && id[i] == 0xFF;
  if (allSet) return RemoteExtensionNone;
  struct Kind {
    std::uint8_t byte4, byte5;
    RemoteExtensionKind kind;
  };
  static constexpr Kind kinds[] = {
      {0x00, 0x00, RemoteExtensionNunchuk},          {0x01, 0x01, RemoteExtensionClassic},
      {0x04, 0x05, RemoteExtensionMotionPlus},       {0x05, 0x05, RemoteExtensionMotionPlusNunchuk},
      {0x07, 0x05, RemoteExtensionMotionPlusClassic},
  };
  for (const Kind& known : kinds) {
    if (id[4] != known.byte4 || id[5] != known.byte5) continue;
    // The Pro answers as a Classic Controller with a 1 in byte 0.
    if (known.kind == RemoteExtensionClassic && id[0] == 0x01) return RemoteExtensionClassicPro;
    return known.kind;
  }
  return RemoteExtensionUnknown;
}

bool isInactiveMotionPlus(const std::uint8_t* id) {
  return id[2] == 0xA6 && id[3] == 0x20 && id[4] == 0x00 && id[5] == 0x05;
}

bool isMotionPlusData(const std::uint8_t* ext) { return (ext[5] & 0x02) != 0; }

bool readMotionPlusPort(const std::uint8_t* ext, bool& held) {
  if ((ext[5] & 0x01) != 0) return false;
  held = (ext[4] & 0x01) != 0;
  return true;
}

// Stick X, Y; accel X Y Z high bits; then Z Y X low bits and C, Z (0 = pressed). Behind a
// MotionPlus each accel axis loses its lowest bit and the buttons move up by two.
void decodeNunchuk(const std::uint8_t* ext, bool interleaved, const NunchukCalibration& calibration, RemoteRecord& record) {
  clearExtensionFields(record);
  std::uint16_t x = static_cast<std::uint16_t>(ext[2] << 2);
  std::uint16_t y = static_cast<std::uint16_t>(ext[3] << 2);
  std::uint16_t z = static_cast<std::uint16_t>(ext[4] << 2);
  bool cPressed, zPressed;
  if (interleaved) {
    x = static_cast<std::uint16_t>(x | ((ext[5] >> 3) & 0x02));
    y = static_cast<std::uint16_t>(y | ((ext[5] >> 4) & 0x02));
    z = static_cast<std::uint16_t>((z & ~0x04) | ((ext[5] >> 5) & 0x06));
    zPressed = (ext[5] & 0x04) == 0;
    cPressed = (ext[5] & 0x08) == 0;
  } else {
    x = static_cast<std::uint16_t>(x | ((ext[5] >> 2) & 0x03));
    y = static_cast<std::uint16_t>(y | ((ext[5] >> 4) & 0x03));
    z = static_cast<std::uint16_t>(z | ((ext[5] >> 6) & 0x03));
    zPressed = (ext[5] & 0x01) == 0;
    cPressed = (ext[5] & 0x02) == 0;
  }
  record.extensionButtons = (cPressed ? 0x01u : 0u) | (zPressed ? 0x02u : 0u);
  for (int axis = 0; axis < 2; ++axis) {
    record.leftStick[axis] = stickAxis(ext[axis], calibration.stickMin[axis], calibration.stickCentre[axis],
                                       calibration.stickMax[axis]);
  }
  std::uint16_t raw[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    record.nunchukAcceleration[axis] = calibratedAxis(raw[axis], calibration.accel.zero[axis], calibration.accel.oneG[axis]);
  }
}

// LX in bits 5-0 of byte 0, LY of byte 1; RX's five bits spread over bytes 0-2; RY in byte
// 2, RT in byte 3, LT over bytes 2-3; the buttons in bytes 4 and 5, 0 = pressed. Behind a
// MotionPlus the sticks' lowest bits carry up and left of the pad instead.
void decodeClassic(const std::uint8_t* ext, bool interleaved, RemoteRecord& record) {
  clearExtensionFields(record);
  int lx = ext[0] & (interleaved ? 0x3E : 0x3F);
  int ly = ext[1] & (interleaved ? 0x3E : 0x3F);
  int rx = ((ext[0] >> 3) & 0x18) | ((ext[1] >> 5) & 0x06) | ((ext[2] >> 7) & 0x01);
  int ry = ext[2] & 0x1F;
  int lt = ((ext[2] >> 2) & 0x18) | ((ext[3] >> 5) & 0x07);
  int rt = ext[3] & 0x1F;
  record.leftStick[0] = centredAxis(lx, 32);
  record.leftStick[1] = centredAxis(ly, 32);
  record.rightStick[0] = centredAxis(rx, 16);
  record.rightStick[1] = centredAxis(ry, 16);
  record.triggers[0] = static_cast<float>(lt) / 31.0f;
  record.triggers[1] = static_cast<float>(rt) / 31.0f;
  std::uint32_t released = (static_cast<std::uint32_t>(ext[4]) << 8) | ext[5];
  if (interleaved) released = (released & ~0x0003u) | ((ext[1] & 0x01u) << 1) | (ext[0] & 0x01u);
  // Bit 0 of byte 4 is no button (always 1, or the MotionPlus's extension bit).
  record.extensionButtons = ~released & WiiClassicButtonsAll;
}

// Yaw, roll, pitch: eight low bits in bytes 0-2, six high in bits 7-2 of bytes 3-5; the slow
// flags are bit 1 of byte 3 (yaw), bit 1 of byte 4 (roll) and bit 0 of byte 3 (pitch).
void decodeMotionPlus(const std::uint8_t* ext, RemoteRecord& record) {
  std::uint16_t yaw = static_cast<std::uint16_t>(ext[0] | ((ext[3] & 0xFC) << 6));
  std::uint16_t roll = static_cast<std::uint16_t>(ext[1] | ((ext[4] & 0xFC) << 6));
  std::uint16_t pitch = static_cast<std::uint16_t>(ext[2] | ((ext[5] & 0xFC) << 6));
  bool slowYaw = (ext[3] & 0x02) != 0, slowRoll = (ext[4] & 0x02) != 0, slowPitch = (ext[3] & 0x01) != 0;
  record.angularRate[0] = rate(yaw, slowYaw);
  record.angularRate[1] = rate(roll, slowRoll);
  record.angularRate[2] = rate(pitch, slowPitch);
  record.flags &= ~(RemoteGyroSlowYaw | RemoteGyroSlowRoll | RemoteGyroSlowPitch);
  if (slowYaw) record.flags |= RemoteGyroSlowYaw;
  if (slowRoll) record.flags |= RemoteGyroSlowRoll;
  if (slowPitch) record.flags |= RemoteGyroSlowPitch;
}

// The record's extension fields keep the last data of each device behind a MotionPlus.
void decodeExtension(const std::uint8_t* ext, const RemoteDecodeState& state, RemoteRecord& record) {
  switch (state.extension) {
    case RemoteExtensionNunchuk: decodeNunchuk(ext, false, state.nunchuk, record); break;
    case RemoteExtensionClassic:
    case RemoteExtensionClassicPro: decodeClassic(ext, false, record); break;
    case RemoteExtensionMotionPlus: decodeMotionPlus(ext, record); break;
    case RemoteExtensionMotionPlusNunchuk:
      if (isMotionPlusData(ext)) {
        decodeMotionPlus(ext, record);
      } else {
        decodeNunchuk(ext, true, state.nunchuk, record);
      }
      break;
    case RemoteExtensionMotionPlusClassic:
      if (isMotionPlusData(ext)) {
        decodeMotionPlus(ext, record);
      } else {
        decodeClassic(ext, true, record);
      }
      break;
    default: return;
  }
  record.flags |= RemoteHasExtensionData;
}
