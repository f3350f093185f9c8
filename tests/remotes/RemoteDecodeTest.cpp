// The decoders over literal report bytes, each layout as hid-wiimote reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "RemoteDecode.h"
#include "WiimoteProtocol.h"

namespace {

constexpr AxisCalibration remoteCalibration = {{512, 512, 512}, {616, 616, 616}};

RemoteRecord emptyRecord() {
  RemoteRecord record = {};
  record.extension = RemoteExtensionNone;
  return record;
}

TEST(RemoteDecodeTest, CoreButtonsKeepOnlyButtonBits) {
  const std::uint8_t allSet[2] = {0xFF, 0xFF};
  EXPECT_EQ(decodeCoreButtons(allSet), 0x1F9Fu);
  const std::uint8_t aAndLeft[2] = {0x01, 0x08};
  EXPECT_EQ(decodeCoreButtons(aAndLeft), static_cast<std::uint32_t>(WiiButtonLeft | WiiButtonA));
}

struct AccelCase {
  const char* name;
  std::uint8_t bytes[5];  // report bytes 1-5
  float x, y, z;
};

class AccelTest : public ::testing::TestWithParam<AccelCase> {};

TEST_P(AccelTest, TenBitsCalibrated) {
  float g[3];
  decodeAcceleration(GetParam().bytes, remoteCalibration, g);
  EXPECT_FLOAT_EQ(g[0], GetParam().x);
  EXPECT_FLOAT_EQ(g[1], GetParam().y);
  EXPECT_FLOAT_EQ(g[2], GetParam().z);
}

// Low bits: X in bits 6-5 of byte 1, Y's bit 1 in bit 5 of byte 2, Z's in bit 6.
INSTANTIATE_TEST_SUITE_P(Reports, AccelTest,
                         ::testing::Values(AccelCase{"AtRest", {0, 0, 0x80, 0x80, 0x9A}, 0.0f, 0.0f, 1.0f},
                                           AccelCase{"LowBits", {0x60, 0x60, 0x80, 0x80, 0x80}, 3 / 104.0f, 2 / 104.0f,
                                                     2 / 104.0f},
                                           AccelCase{"Negative", {0, 0, 0x66, 0x80, 0x80}, -1.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteDecodeTest, CalibrationWithEqualZeroAndOneGIsRefused) {
  const std::uint8_t flat[8] = {0x80, 0x80, 0x80, 0, 0x80, 0x9A, 0x9A, 0};
  AxisCalibration calibration = remoteCalibration;
  EXPECT_FALSE(parseAccelCalibration(flat, calibration));
  const std::uint8_t lowBits[8] = {0x80, 0x81, 0x82, 0x1B, 0x9A, 0x9B, 0x9C, 0x24};
  ASSERT_TRUE(parseAccelCalibration(lowBits, calibration));
  EXPECT_EQ(calibration.zero[0], (0x80 << 2) | 1);
  EXPECT_EQ(calibration.zero[1], (0x81 << 2) | 2);
  EXPECT_EQ(calibration.zero[2], (0x82 << 2) | 3);
  EXPECT_EQ(calibration.oneG[0], (0x9A << 2) | 2);
  EXPECT_EQ(calibration.oneG[2], (0x9C << 2) | 0);
}

TEST(RemoteDecodeTest, ExtendedDotsCarrySizesAndUnseenAreNaN) {
  // Dot 0 at (0x1FF, 0x2AA) size 5; dot 1 unseen; dot 2 at (3, 4) size 0; dot 3 unseen.
  const std::uint8_t ir[12] = {0xFF, 0xAA, 0x95, 0xFF, 0xFF, 0xFF, 0x03, 0x04, 0x00, 0xFF, 0xFF, 0xFF};
  RemoteDotRecord dots[4];
  decodeExtendedDots(ir, dots);
  EXPECT_EQ(dots[0].x, 0x1FF);
  EXPECT_EQ(dots[0].y, 0x2AA);
  EXPECT_EQ(dots[0].size, 5);
  EXPECT_TRUE(std::isnan(dots[1].x) && std::isnan(dots[1].y));
  EXPECT_EQ(dots[1].size, 15);
  EXPECT_EQ(dots[2].x, 3);
  EXPECT_EQ(dots[2].y, 4);
  EXPECT_EQ(dots[2].size, 0);
  EXPECT_TRUE(std::isnan(dots[3].x));
}

TEST(RemoteDecodeTest, BasicDotsPackTwoInFiveBytes) {
  // Pair 0: (0x3FF, 0x2FF) and (0x100, 0x201); pair 1: both unseen (all bits set).
  const std::uint8_t ir[10] = {0xFF, 0xFF, 0xB9, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  RemoteDotRecord dots[4];
  decodeBasicDots(ir, dots);
  EXPECT_EQ(dots[0].x, 0x3FF);
  EXPECT_EQ(dots[0].y, 0x2FF);
  EXPECT_EQ(dots[1].x, 0x100);
  EXPECT_EQ(dots[1].y, 0x201);
  EXPECT_EQ(dots[0].size, -1);
  EXPECT_TRUE(std::isnan(dots[2].x) && std::isnan(dots[3].y));
}

struct IdentityCase {
  const char* name;
  std::uint8_t id[6];
  RemoteExtensionKind kind;
};

class IdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityTest, SixBytesNameTheKind) { EXPECT_EQ(identifyExtension(GetParam().id), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(
    Extensions, IdentityTest,
    ::testing::Values(IdentityCase{"Nunchuk", {0x00, 0x00, 0xA4, 0x20, 0x00, 0x00}, RemoteExtensionNunchuk},
                      IdentityCase{"NunchukOtherMaker", {0xFF, 0x00, 0xA4, 0x20, 0x00, 0x00}, RemoteExtensionNunchuk},
                      IdentityCase{"Classic", {0x00, 0x00, 0xA4, 0x20, 0x01, 0x01}, RemoteExtensionClassic},
                      IdentityCase{"ClassicPro", {0x01, 0x00, 0xA4, 0x20, 0x01, 0x01}, RemoteExtensionClassicPro},
                      IdentityCase{"MotionPlus", {0x00, 0x00, 0xA4, 0x20, 0x04, 0x05}, RemoteExtensionMotionPlus},
                      IdentityCase{"MotionPlusNunchuk", {0x00, 0x00, 0xA4, 0x20, 0x05, 0x05},
                                   RemoteExtensionMotionPlusNunchuk},
                      IdentityCase{"MotionPlusClassic", {0x00, 0x00, 0xA4, 0x20, 0x07, 0x05},
                                   RemoteExtensionMotionPlusClassic},
                      IdentityCase{"BalanceBoard", {0x00, 0x00, 0xA4, 0x20, 0x04, 0x02}, RemoteExtensionUnknown},
                      IdentityCase{"Empty", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, RemoteExtensionNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteDecodeTest, InactiveMotionPlusAnswersAtItsOwnAddress) {
  const std::uint8_t inactive[6] = {0x00, 0x00, 0xA6, 0x20, 0x00, 0x05};
  const std::uint8_t active[6] = {0x00, 0x00, 0xA4, 0x20, 0x04, 0x05};
  EXPECT_TRUE(isInactiveMotionPlus(inactive));
  EXPECT_FALSE(isInactiveMotionPlus(active));
}

TEST(RemoteDecodeTest, NunchukPlainLayout) {
  // Stick full right and centre; accel X 0x200 + low 3, Y 0x2CC, Z 0x200; C pressed, Z not.
  const std::uint8_t ext[6] = {0xE0, 0x80, 0x80, 0xB3, 0x80, 0x0D};
  RemoteRecord record = emptyRecord();
  decodeNunchuk(ext, false, defaultNunchukCalibration(), record);
  EXPECT_FLOAT_EQ(record.leftStick[0], 1.0f);
  EXPECT_FLOAT_EQ(record.leftStick[1], 0.0f);
  EXPECT_EQ(record.extensionButtons, 0x01u);  // C
  EXPECT_FLOAT_EQ(record.nunchukAcceleration[0], 3.0f / (0x2CC - 0x200));
  EXPECT_FLOAT_EQ(record.nunchukAcceleration[1], static_cast<float>((0xB3 << 2) - 0x200) / (0x2CC - 0x200));
  EXPECT_TRUE(std::isnan(record.rightStick[0]));
}

TEST(RemoteDecodeTest, NunchukBehindMotionPlusMovesButtonsAndLowBits) {
  // Byte 5: Z low 2-1 = 11 (bits 7-6), Y bit 1 (5), X bit 1 (4), BC 1 (3, released), BZ 0 (2, pressed).
  const std::uint8_t ext[6] = {0x80, 0x20, 0x80, 0x80, 0x80, 0xF8};
  RemoteRecord record = emptyRecord();
  decodeNunchuk(ext, true, defaultNunchukCalibration(), record);
  EXPECT_EQ(record.extensionButtons, 0x02u);  // Z
  EXPECT_FLOAT_EQ(record.leftStick[1], -1.0f);
  EXPECT_FLOAT_EQ(record.nunchukAcceleration[0], 2.0f / (0x2CC - 0x200));
  EXPECT_FLOAT_EQ(record.nunchukAcceleration[2], 6.0f / (0x2CC - 0x200));
}

TEST(RemoteDecodeTest, NunchukCalibrationNeedsItsChecksum) {
  std::uint8_t bytes[16] = {0x7E, 0x7F, 0x80, 0x00, 0xB0, 0xB1, 0xB2, 0x00, 0xE5, 0x1A, 0x7C, 0xE6, 0x1B, 0x84};
  std::uint8_t sum = 0;
  for (int i = 0; i < 14; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  bytes[14] = static_cast<std::uint8_t>(sum + 0x55);
  bytes[15] = static_cast<std::uint8_t>(sum + 0xAA);
  NunchukCalibration calibration = defaultNunchukCalibration();
  ASSERT_TRUE(parseNunchukCalibration(bytes, calibration));
  EXPECT_EQ(calibration.accel.zero[0], 0x7E << 2);
  EXPECT_EQ(calibration.stickMax[0], 0xE5);
  EXPECT_EQ(calibration.stickMin[1], 0x1B);
  EXPECT_EQ(calibration.stickCentre[1], 0x84);
  bytes[15] ^= 1;
  NunchukCalibration untouched = defaultNunchukCalibration();
  EXPECT_FALSE(parseNunchukCalibration(bytes, untouched));
  EXPECT_EQ(untouched.stickCentre[0], 0x80);
}

TEST(RemoteDecodeTest, ClassicSticksTriggersAndButtons) {
  // LX 63, LY 0, RX 31, RY 16, LT 31, RT 0; A and ZL pressed (0 bits), bit 0 of byte 4 set.
  const std::uint8_t ext[6] = {0xFF, 0xC0, 0xF0, 0xE0, 0xFF, 0x6F};
  RemoteRecord record = emptyRecord();
  decodeClassic(ext, false, record);
  EXPECT_FLOAT_EQ(record.leftStick[0], 31.0f / 32.0f);
  EXPECT_FLOAT_EQ(record.leftStick[1], -1.0f);
  EXPECT_FLOAT_EQ(record.rightStick[0], 15.0f / 16.0f);
  EXPECT_FLOAT_EQ(record.rightStick[1], 0.0f);
  EXPECT_FLOAT_EQ(record.triggers[0], 1.0f);
  EXPECT_FLOAT_EQ(record.triggers[1], 0.0f);
  EXPECT_EQ(record.extensionButtons, 0x0090u);  // BZL (bit 7) and BA (bit 4) of byte 5
}

TEST(RemoteDecodeTest, ClassicBehindMotionPlusTakesUpAndLeftFromTheSticks) {
  // Up pressed (bit 0 of byte 0 clear), left released; byte 5's two low bits are 0, not buttons.
  const std::uint8_t ext[6] = {0x20, 0x21, 0x10, 0x00, 0xFF, 0xFC};
  RemoteRecord record = emptyRecord();
  decodeClassic(ext, true, record);
  EXPECT_EQ(record.extensionButtons, 0x0001u);
  EXPECT_FLOAT_EQ(record.leftStick[0], 0.0f);
  EXPECT_FLOAT_EQ(record.leftStick[1], 0.0f);
}

TEST(RemoteDecodeTest, MotionPlusRatesAndSlowFlags) {
  // Yaw 8192 + 8192 (slow), roll 8192 (fast), pitch 0 (fast): bytes 3-5 hold the high bits.
  const std::uint8_t ext[6] = {0x00, 0x00, 0x00, 0xFE, 0x80, 0x02};
  RemoteRecord record = emptyRecord();
  ASSERT_TRUE(isMotionPlusData(ext));
  decodeMotionPlus(ext, record);
  EXPECT_FLOAT_EQ(record.angularRate[0], ((0x3F << 8) - 8192) * 440.0f / 8192.0f);
  EXPECT_FLOAT_EQ(record.angularRate[1], 0.0f);
  EXPECT_FLOAT_EQ(record.angularRate[2], -2000.0f);
  EXPECT_EQ(record.flags & (RemoteGyroSlowYaw | RemoteGyroSlowRoll | RemoteGyroSlowPitch), RemoteGyroSlowYaw);
}

TEST(RemoteDecodeTest, InterleavedDataKeepsTheOtherDevicesFields) {
  RemoteDecodeState state;
  state.extension = RemoteExtensionMotionPlusNunchuk;
  state.nunchuk = defaultNunchukCalibration();
  RemoteRecord record = emptyRecord();
  const std::uint8_t gyro[6] = {0x00, 0x00, 0x00, 0x80, 0x80, 0x82};
  const std::uint8_t nunchuk[6] = {0xE0, 0x80, 0x80, 0x80, 0x80, 0x0C};
  decodeExtension(gyro, state, record);
  decodeExtension(nunchuk, state, record);
  EXPECT_FLOAT_EQ(record.angularRate[0], 0.0f);
  EXPECT_FLOAT_EQ(record.leftStick[0], 1.0f);
  EXPECT_NE(record.flags & RemoteHasExtensionData, 0u);
}

struct PortBitCase {
  const char* name;
  std::uint8_t ext[6];
  bool tells;
  bool held;
};

class MotionPlusPortTest : public ::testing::TestWithParam<PortBitCase> {};

TEST_P(MotionPlusPortTest, ByteFourBitZeroUnlessByteFiveBitZeroIsSet) {
  bool held = !GetParam().held;
  EXPECT_EQ(readMotionPlusPort(GetParam().ext, held), GetParam().tells);
  if (GetParam().tells) {
    EXPECT_EQ(held, GetParam().held);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, MotionPlusPortTest,
    ::testing::Values(PortBitCase{"GyroAlone", {0x00, 0x00, 0x00, 0x80, 0x80, 0x82}, true, false},
                      PortBitCase{"GyroWithSomethingBehind", {0x00, 0x00, 0x00, 0x80, 0x81, 0x82}, true, true},
                      PortBitCase{"NunchukPassedThrough", {0xE0, 0x80, 0x80, 0x80, 0x81, 0x0C}, true, true},
                      PortBitCase{"NothingWhileThePortChanges", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
