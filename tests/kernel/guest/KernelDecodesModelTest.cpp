// The kernel's own Wii Remote driver, hid-wiimote, as a witness of the simulated remote: a
// uhid remote with a simulated Nunchuk, Classic Controller or MotionPlus, the input devices
// the driver makes for it read back through evdev, and its battery through power_supply.
// What the driver decodes must be what the model was set to. Runs with hid-wiimote loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/input.h>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "UhidRemote.h"

namespace {

constexpr int appearLimitMs = 15000;  // the driver looks for a MotionPlus every 4 s
constexpr int decodeLimitMs = 5000;

bool within(int limitMs, const std::function<bool()>& condition) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The event node of the input device hid-wiimote made for this HID device with exactly this
// name, or "".
std::string inputNodeOf(const std::string& hidraw, const std::string& name) {
  std::string hidDevice = realPath("/sys/class/hidraw/" + hidraw.substr(hidraw.rfind('/') + 1) + "/device");
  DIR* listing = opendir("/sys/class/input");
  if (listing == nullptr || hidDevice.empty()) {
    if (listing != nullptr) closedir(listing);
    return "";
  }
  std::string found;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
    std::string base = std::string("/sys/class/input/") + entry->d_name + "/device";
    std::ifstream nameFile(base + "/name");
    std::string text;
    std::getline(nameFile, text);
    // An input device lives in <parent>/input/inputN.
    if (text == name && realPath(base + "/../..") == hidDevice) found = std::string("/dev/input/") + entry->d_name;
  }
  closedir(listing);
  return found;
}

// An open event node: its absolute axes and keys as they stand now.
class EventNode {
 public:
  explicit EventNode(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~EventNode() {
    if (fd_ >= 0) ::close(fd_);
  }
  EventNode(const EventNode&) = delete;
  EventNode& operator=(const EventNode&) = delete;
  bool open() const { return fd_ >= 0; }

  std::vector<int> axes(const std::vector<int>& codes) {
    drain();
    std::vector<int> values;
    for (int code : codes) {
      input_absinfo info{};
      values.push_back(::ioctl(fd_, EVIOCGABS(code), &info) == 0 ? info.value : INT_MIN);
    }
    return values;
  }
  std::vector<int> keys(const std::vector<int>& codes) {
    drain();
    unsigned char bits[KEY_MAX / 8 + 1] = {};
    ::ioctl(fd_, EVIOCGKEY(sizeof(bits)), bits);
    std::vector<int> values;
    for (int code : codes) values.push_back((bits[code / 8] >> (code % 8)) & 1);
    return values;
  }

 private:
  // Read what is queued, so that the kernel's buffer for this reader never overflows.
  void drain() {
    input_event events[64];
    while (::read(fd_, events, sizeof(events)) > 0) {
    }
  }
  int fd_;
};

class KernelDecodesModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(remote.created());
    hidraw = remote.waitForHidraw(5000);
    ASSERT_NE(hidraw, "");
    ASSERT_EQ(UhidRemote::driverOf(hidraw), "wiimote") << "hid-wiimote did not bind the virtual remote";
    ASSERT_TRUE(within(appearLimitMs, [&] { return inputNodeOf(hidraw, "Nintendo Wii Remote") != ""; }));
    remote.waitForQuiet();
  }

  std::string waitForNode(const std::string& name, int limitMs = appearLimitMs) {
    std::string node;
    within(limitMs, [&] { return !(node = inputNodeOf(hidraw, name)).empty(); });
    return node;
  }
  bool gone(const std::string& name) {
    return within(appearLimitMs, [&] { return inputNodeOf(hidraw, name).empty(); });
  }

  // Waits until the node's axes read as expected; the last reading otherwise.
  std::vector<int> axesBecome(EventNode& node, const std::vector<int>& codes, const std::vector<int>& expected) {
    std::vector<int> seen;
    within(decodeLimitMs, [&] { return (seen = node.axes(codes)) == expected; });
    return seen;
  }
  std::vector<int> keysBecome(EventNode& node, const std::vector<int>& codes, const std::vector<int>& expected) {
    std::vector<int> seen;
    within(decodeLimitMs, [&] { return (seen = node.keys(codes)) == expected; });
    return seen;
  }

  UhidRemote remote{"Nintendo RVL-CNT-01"};
  std::string hidraw;
};

const std::vector<int> nunchukAxes = {ABS_HAT0X, ABS_HAT0Y, ABS_RX, ABS_RY, ABS_RZ};
const std::vector<int> nunchukKeys = {BTN_C, BTN_Z};

TEST_F(KernelDecodesModel, NunchukStickAccelerationAndButtonsAndItsUnplug) {
  remote.with([](SimWiimote& model) {
    model.setNunchukStick(0x12, 0xE5);
    model.setNunchukAccel(0x2A7, 0x1C6, 0x301);
    model.setNunchukButtons(WiiNunchukC);
    model.plugExtension(SimExtensionKind::Nunchuk);
  });
  std::string path = waitForNode("Nintendo Wii Remote Nunchuk");
  ASSERT_NE(path, "") << "hid-wiimote made no Nunchuk device";
  EventNode nunchuk(path);
  ASSERT_TRUE(nunchuk.open());
  std::vector<int> expected = {0x12 - 128, 0xE5 - 128, 0x2A7 - 0x200, 0x1C6 - 0x200, 0x301 - 0x200};
  EXPECT_EQ(axesBecome(nunchuk, nunchukAxes, expected), expected);
  EXPECT_EQ(keysBecome(nunchuk, nunchukKeys, {1, 0}), (std::vector<int>{1, 0}));

  remote.with([](SimWiimote& model) {
    model.setNunchukStick(0xFF, 0x00);
    model.setNunchukButtons(WiiNunchukZ);
  });
  expected = {0xFF - 128, 0x00 - 128, 0x2A7 - 0x200, 0x1C6 - 0x200, 0x301 - 0x200};
  EXPECT_EQ(axesBecome(nunchuk, nunchukAxes, expected), expected);
  EXPECT_EQ(keysBecome(nunchuk, nunchukKeys, {0, 1}), (std::vector<int>{0, 1}));

  remote.with([](SimWiimote& model) { model.unplugExtension(); });
  EXPECT_TRUE(gone("Nintendo Wii Remote Nunchuk")) << "the Nunchuk's device stayed after the unplug";
}

const std::vector<int> classicAxes = {ABS_HAT1X, ABS_HAT1Y, ABS_HAT2X, ABS_HAT2Y, ABS_HAT3X, ABS_HAT3Y};
const std::vector<int> classicKeys = {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL2, BTN_TR2, KEY_NEXT, KEY_PREVIOUS,
                                      BTN_MODE, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, BTN_TL, BTN_TR};

// hid-wiimote of Linux 6.1 reports the left stick as its 6 bits less 32, the right stick
// as its 5 bits doubled less 32, the triggers doubled.
std::vector<int> classicAxesOf(int lx, int ly, int rx, int ry, int lt, int rt) {
  return {lx - 0x20, ly - 0x20, rx * 2 - 0x20, ry * 2 - 0x20, rt * 2, lt * 2};
}

struct ClassicCase {
  const char* name;
  SimExtensionKind kind;
};

class KernelDecodesClassic : public KernelDecodesModel, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(KernelDecodesClassic, SticksTriggersAndButtons) {
  remote.with([](SimWiimote& model) {
    model.setClassicSticks(0x2B, 0x15, 0x1A, 0x07);
    model.setClassicTriggers(0x13, 0x1E);
    model.setClassicButtons(WiiClassicA | WiiClassicZL | WiiClassicUp | WiiClassicRight | WiiClassicPlus);
  });
  SimExtensionKind kind = GetParam().kind;
  remote.with([&](SimWiimote& model) { model.plugExtension(kind); });
  std::string path = waitForNode("Nintendo Wii Remote Classic Controller");
  ASSERT_NE(path, "") << "hid-wiimote made no Classic Controller device";
  EventNode classic(path);
  ASSERT_TRUE(classic.open());
  std::vector<int> expected = classicAxesOf(0x2B, 0x15, 0x1A, 0x07, 0x13, 0x1E);
  EXPECT_EQ(axesBecome(classic, classicAxes, expected), expected);
  std::vector<int> pressed = {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0};
  EXPECT_EQ(keysBecome(classic, classicKeys, pressed), pressed);

  remote.with([](SimWiimote& model) {
    model.setClassicSticks(0x00, 0x3F, 0x1F, 0x00);
    model.setClassicTriggers(0x1F, 0x00);
    model.setClassicButtons(WiiClassicB | WiiClassicX | WiiClassicY | WiiClassicZR | WiiClassicMinus | WiiClassicHome |
                            WiiClassicLeft | WiiClassicDown | WiiClassicLeftTrigger | WiiClassicRightTrigger);
  });
  expected = classicAxesOf(0x00, 0x3F, 0x1F, 0x00, 0x1F, 0x00);
  EXPECT_EQ(axesBecome(classic, classicAxes, expected), expected);
  pressed = {0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1};
  EXPECT_EQ(keysBecome(classic, classicKeys, pressed), pressed);

  remote.with([](SimWiimote& model) { model.unplugExtension(); });
  EXPECT_TRUE(gone("Nintendo Wii Remote Classic Controller"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KernelDecodesClassic,
                         ::testing::Values(ClassicCase{"Classic", SimExtensionKind::Classic},
                                           ClassicCase{"ClassicPro", SimExtensionKind::ClassicPro}),
                         [](const ::testing::TestParamInfo<ClassicCase>& info) { return std::string(info.param.name); });

const std::vector<int> rateAxes = {ABS_RX, ABS_RY, ABS_RZ};

// hid-wiimote's scale: 9 units a step in the slow range, 2000/440 times that in the fast one.
int rateOf(int raw, bool slow) { return slow ? (raw - 8192) * 9 : (raw - 8192) * 2000 * 9 / 440; }

TEST_F(KernelDecodesModel, MotionPlusRatesAndSlowFlagsAndItsUnplug) {
  remote.with([](SimWiimote& model) {
    model.setMotionPlusRates(0x2345, 0x1F00, 0x3FFF);
    model.setMotionPlusSlow(true, false, true);
    model.plugMotionPlus();
  });
  std::string path = waitForNode("Nintendo Wii Remote Motion Plus");
  ASSERT_NE(path, "") << "hid-wiimote found no MotionPlus";
  EventNode motionPlus(path);
  ASSERT_TRUE(motionPlus.open());
  std::vector<int> expected = {rateOf(0x2345, true), rateOf(0x1F00, false), rateOf(0x3FFF, true)};
  EXPECT_EQ(axesBecome(motionPlus, rateAxes, expected), expected);
  bool active = false;
  remote.with([&](SimWiimote& model) { active = model.motionPlusActive(); });
  EXPECT_TRUE(active) << "hid-wiimote did not activate the MotionPlus";

  remote.with([](SimWiimote& model) {
    model.setMotionPlusRates(0x0000, 0x2000, 0x1000);
    model.setMotionPlusSlow(false, true, false);
  });
  expected = {rateOf(0x0000, false), rateOf(0x2000, true), rateOf(0x1000, false)};
  EXPECT_EQ(axesBecome(motionPlus, rateAxes, expected), expected);

  remote.with([](SimWiimote& model) { model.unplugMotionPlus(); });
  EXPECT_TRUE(gone("Nintendo Wii Remote Motion Plus")) << "the MotionPlus's device stayed after the unplug";
}

struct PassThroughCase {
  const char* name;
  SimExtensionKind kind;
  const char* device;
};

class KernelDecodesPassThrough : public KernelDecodesModel, public ::testing::WithParamInterface<PassThroughCase> {};

// Both devices open: the driver activates the MotionPlus in the pass-through mode of the
// extension behind it and reads both from the interleaved data.
TEST_P(KernelDecodesPassThrough, ExtensionBehindAnActiveMotionPlus) {
  const PassThroughCase& c = GetParam();
  remote.with([&](SimWiimote& model) {
    model.setNunchukStick(0x30, 0xC0);
    model.setNunchukAccel(0x2A6, 0x1C6, 0x300);  // bit 0 does not pass through
    model.setNunchukButtons(WiiNunchukZ);
    model.setClassicSticks(0x2A, 0x14, 0x1A, 0x07);  // nor does the left stick's
    model.setClassicTriggers(0x13, 0x1E);
    model.setClassicButtons(WiiClassicUp | WiiClassicB);
    model.setMotionPlusRates(0x2345, 0x1F00, 0x3FFF);
    model.plugMotionPlus();
    model.plugExtension(c.kind);
  });
  std::string extensionPath = waitForNode(c.device);
  std::string motionPlusPath = waitForNode("Nintendo Wii Remote Motion Plus");
  ASSERT_NE(extensionPath, "");
  ASSERT_NE(motionPlusPath, "");
  EventNode extension(extensionPath);
  EventNode motionPlus(motionPlusPath);
  std::vector<int> rates = {rateOf(0x2345, true), rateOf(0x1F00, true), rateOf(0x3FFF, true)};
  EXPECT_EQ(axesBecome(motionPlus, rateAxes, rates), rates);
  std::uint8_t mode = 0;
  remote.with([&](SimWiimote& model) { mode = model.motionPlusActive() ? 1 : 0; });
  EXPECT_EQ(mode, 1);
  if (c.kind == SimExtensionKind::Nunchuk) {
    std::vector<int> expected = {0x30 - 128, 0xC0 - 128, 0x2A6 - 0x200, 0x1C6 - 0x200, 0x300 - 0x200};
    EXPECT_EQ(axesBecome(extension, nunchukAxes, expected), expected);
    EXPECT_EQ(keysBecome(extension, nunchukKeys, {0, 1}), (std::vector<int>{0, 1}));
  } else {
    std::vector<int> expected = classicAxesOf(0x2A, 0x14, 0x1A, 0x07, 0x13, 0x1E);
    EXPECT_EQ(axesBecome(extension, classicAxes, expected), expected);
    std::vector<int> pressed = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(keysBecome(extension, classicKeys, pressed), pressed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KernelDecodesPassThrough,
    ::testing::Values(PassThroughCase{"Nunchuk", SimExtensionKind::Nunchuk, "Nintendo Wii Remote Nunchuk"},
                      PassThroughCase{"Classic", SimExtensionKind::Classic, "Nintendo Wii Remote Classic Controller"}),
    [](const ::testing::TestParamInfo<PassThroughCase>& info) { return std::string(info.param.name); });

const std::vector<int> dotAxes = {ABS_HAT0X, ABS_HAT0Y, ABS_HAT1X, ABS_HAT1Y,
                                  ABS_HAT2X, ABS_HAT2Y, ABS_HAT3X, ABS_HAT3Y};

// The driver's camera set-up chooses the basic format: four dots without sizes. (Its axes
// have a fuzz of 2, so each value lies well away from the 0 they start at.)
TEST_F(KernelDecodesModel, FourDotsAndTheAccelerometer) {
  remote.with([](SimWiimote& model) {
    model.setDot(0, 308, 530, 10);
    model.setDot(2, 0xA1, 0x2FF, 3);
    model.setDot(3, 0x300, 0x011, 15);
    model.setAccel(0x9A, 0x66, 0x80);
  });
  std::string irPath = waitForNode("Nintendo Wii Remote IR");
  std::string accelPath = waitForNode("Nintendo Wii Remote Accelerometer");
  ASSERT_NE(irPath, "");
  ASSERT_NE(accelPath, "");
  EventNode ir(irPath);
  EventNode accel(accelPath);
  std::vector<int> dots = {308, 530, 1023, 1023, 0xA1, 0x2FF, 0x300, 0x011};
  EXPECT_EQ(axesBecome(ir, dotAxes, dots), dots);
  std::vector<int> tilt = {0x9A * 4 - 0x200, 0x66 * 4 - 0x200, 0};
  EXPECT_EQ(axesBecome(accel, rateAxes, tilt), tilt);
  std::uint8_t cameraMode = 0;
  remote.with([&](SimWiimote& model) { cameraMode = model.cameraMode(); });
  EXPECT_EQ(cameraMode, WiiCameraModeBasic);
}

struct BatteryCase {
  int level;
};

class KernelDecodesBattery : public KernelDecodesModel, public ::testing::WithParamInterface<BatteryCase> {};

// The driver asks for a status report on each read of its capacity: level * 100 / 255.
TEST_P(KernelDecodesBattery, CapacityFollowsTheLevel) {
  int level = GetParam().level;
  remote.with([&](SimWiimote& model) { model.setBatteryLevel(static_cast<std::uint8_t>(level)); });
  std::ifstream capacity("/sys/class/power_supply/wiimote_battery_" + remote.uniq() + "/capacity");
  ASSERT_TRUE(capacity.good()) << "no power_supply for the remote";
  int percent = -1;
  capacity >> percent;
  EXPECT_EQ(percent, level * 100 / 255);
}

INSTANTIATE_TEST_SUITE_P(Levels, KernelDecodesBattery,
                         ::testing::Values(BatteryCase{0xC8}, BatteryCase{0x40}, BatteryCase{0x00}, BatteryCase{0xFF}));

}  // namespace
