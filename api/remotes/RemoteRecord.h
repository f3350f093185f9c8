// The record that herdinput writes for each input report of an open remote: the remote's
// whole state after that report, decoded at once, in the machine's byte order at fixed
// offsets (herd.input.NativeRemotes names the same offsets). Values that no report has given
// yet are NaN (floats) or -1 (battery), so a reader never sees a value made from no data.
#ifndef API_REMOTES_REMOTERECORD_H
#define API_REMOTES_REMOTERECORD_H

#include <cstddef>
#include <cstdint>

// What a read of a remote gives.
constexpr std::int32_t remoteReadState = 1;     // a record was written
constexpr std::int32_t remoteReadNothing = 0;   // no report within the time-out
constexpr std::int32_t remoteReadGone = -1;     // the remote left or was closed

// Bits of RemoteRecord::flags.
enum RemoteRecordFlag : std::uint32_t {
  RemoteHasData = 0x0001,           // a data report has come since open: buttons are real
  RemoteHasAcceleration = 0x0002,   // acceleration is from a data report
  RemoteHasDots = 0x0004,           // the dots are from a data report with IR bytes
  RemoteDotSizes = 0x0008,          // the dots carry sizes (extended IR mode)
  RemoteHasExtensionData = 0x0010,  // the extension fields are from this kind's data
  RemoteBatteryKnown = 0x0020,      // a status report has come
  RemoteBatteryLow = 0x0040,        // the status report's low-battery flag
  RemoteRumbling = 0x0080,
  RemoteMotionPlusActive = 0x0100,
  RemoteGyroSlowYaw = 0x0200,       // MotionPlus slow-mode flags, one per axis
  RemoteGyroSlowRoll = 0x0400,
  RemoteGyroSlowPitch = 0x0800,
  RemoteKernelDriverBound = 0x1000,  // the system's own Wii Remote driver holds the device
};

// RemoteRecord::extension.
enum RemoteExtensionKind : std::uint32_t {
  RemoteExtensionNone = 0,
  RemoteExtensionNunchuk = 1,
  RemoteExtensionClassic = 2,
  RemoteExtensionClassicPro = 3,
  RemoteExtensionMotionPlus = 4,             // alone
  RemoteExtensionMotionPlusNunchuk = 5,      // Nunchuk pass-through
  RemoteExtensionMotionPlusClassic = 6,      // Classic Controller pass-through
  RemoteExtensionUnknown = 7,                // plugged, not one of the above
  RemoteExtensionPending = 8,                // plugged, being identified
};

struct RemoteDotRecord {
  float x;           // 0..1023, NaN when the camera sees no dot there
  float y;           // 0..767, NaN when unseen
  std::int32_t size;  // 0..15 in extended IR mode, 15 when unseen, -1 when the mode gives none
};

struct RemoteRecord {
  std::uint32_t flags;
  std::uint32_t reportId;    // the input report this state comes from
  std::int64_t nanoTime;     // its arrival, on the clock of System.nanoTime
  std::int64_t sequence;     // input reports read on this handle since open, this one included
  std::uint32_t buttons;     // core buttons, the WiiButton masks, 1 = pressed
  float acceleration[3];     // X, Y, Z in g
  RemoteDotRecord dots[4];
  std::uint32_t extension;   // RemoteExtensionKind
  // Nunchuk: C 0x01, Z 0x02. Classic and Classic Pro: bytes 4 and 5 of the extension data
  // as one 16-bit word (byte 4 high), inverted so that 1 = pressed.
  std::uint32_t extensionButtons;
  float leftStick[2];        // X, Y in -1..1 (Nunchuk stick, Classic left stick)
  float rightStick[2];       // Classic right stick
  float triggers[2];         // Classic left and right, 0..1
  float nunchukAcceleration[3];  // g
  float angularRate[3];      // MotionPlus yaw, roll, pitch in degrees per second
  std::int32_t battery;      // the status report's level byte, 0..255; -1 before one came
  std::uint32_t leds;        // LEDs 1-4 in bits 0-3
  std::uint32_t productId;
  std::uint32_t reserved;
};

static_assert(offsetof(RemoteRecord, nanoTime) == 8, "record layout");
static_assert(offsetof(RemoteRecord, buttons) == 24, "record layout");
static_assert(offsetof(RemoteRecord, acceleration) == 28, "record layout");
static_assert(offsetof(RemoteRecord, dots) == 40, "record layout");
static_assert(offsetof(RemoteRecord, extension) == 88, "record layout");
static_assert(offsetof(RemoteRecord, leftStick) == 96, "record layout");
static_assert(offsetof(RemoteRecord, rightStick) == 104, "record layout");
static_assert(offsetof(RemoteRecord, triggers) == 112, "record layout");
static_assert(offsetof(RemoteRecord, nunchukAcceleration) == 120, "record layout");
static_assert(offsetof(RemoteRecord, angularRate) == 132, "record layout");
static_assert(offsetof(RemoteRecord, battery) == 144, "record layout");
static_assert(offsetof(RemoteRecord, productId) == 152, "record layout");
static_assert(sizeof(RemoteRecord) == 160, "record layout");

#endif
