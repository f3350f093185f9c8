// Hostile input-report streams to a connected, reporting handset: reports of any ID and any
// length up to 22 bytes, with silences between them, read by the getters' polls, by the
// calibration read and by the extension probe (so also while a memory read is pending and
// while a status report restarts reporting).
//
// Properties beyond "no crash": the device stays in the reporting state with the camera on
// and holds exactly its one device handle and event; no memory read outlives its caller;
// the decoded values are in range and are what the last dispatched report says; a getter's
// poll waits a bounded time; the platform sees no misuse.
#include <cstring>

#include "FuzzInput.h"
#include "HandsetDevice.h"
#include "SimHidBus.h"

namespace {

bool isFlag(const bool& value) {
  std::uint8_t byte;
  std::memcpy(&byte, &value, 1);
  return byte <= 1;
}

bool carriesButtons(std::uint8_t id) {
  switch (id) {
    case 0x20: case 0x21: case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35:
    case 0x37: case 0x3D: case 0x3E: case 0x3F:
      return true;
    default:
      return false;
  }
}

bool carriesAccel(std::uint8_t id) { return id == 0x31 || id == 0x33 || id == 0x35 || id == 0x37; }
bool carriesDots(std::uint8_t id) { return id == 0x33 || id == 0x37; }

void checkDot(std::uint16_t x, std::uint16_t y, std::uint8_t size, bool found, const std::uint8_t* bytes) {
  FUZZ_CHECK(x <= 1023 && y <= 1023 && size <= 15 && isFlag(found));
  FUZZ_CHECK(x == (bytes[0] | ((bytes[2] & 0x30) << 4)));
  FUZZ_CHECK(y == (bytes[1] | ((bytes[2] & 0xC0) << 2)));
  FUZZ_CHECK(size == (bytes[2] & 0x0F));
  FUZZ_CHECK(found == !(bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF));
}

// What holds between any two calls, whatever the remote sent.
void checkDevice(const HandsetDevice& device, SimHidBus& bus) {
  FUZZ_CHECK(device.memReadState != MemReadPending);
  FUZZ_CHECK(device.memReadDest == nullptr);
  FUZZ_CHECK(device.memReadReceived <= device.memReadSize);
  FUZZ_CHECK(device.link.isOpen());
  FUZZ_CHECK(device.reportingActive && device.irActive);
  FUZZ_CHECK(device.reportingMode == (device.extensionActive ? 4u : 3u));
  FUZZ_CHECK(bus.outstanding() == (SimResources{1, 2, 0, 0}));  // the device, its completion and close events
  FUZZ_CHECK(bus.misuse().empty());
  for (const bool& pressed : device.buttons) FUZZ_CHECK(isFlag(pressed));

  const std::uint8_t* last = device.inReport;
  // A report shorter than its ID's length is not decoded; the values are an earlier report's.
  bool decoded = device.inReportLength >= wiiInputLength(last[0]);
  if (decoded && carriesButtons(last[0])) {
    FUZZ_CHECK(device.buttons[ButtonLeft] == ((last[1] & 0x01) != 0));
    FUZZ_CHECK(device.buttons[ButtonPlus] == ((last[1] & 0x10) != 0));
    FUZZ_CHECK(device.buttons[ButtonTwo] == ((last[2] & 0x01) != 0));
    FUZZ_CHECK(device.buttons[ButtonHome] == ((last[2] & 0x80) != 0));
  }
  if (decoded && carriesAccel(last[0])) {
    FUZZ_CHECK(device.accelRaw.x == last[3] && device.accelRaw.y == last[4] && device.accelRaw.z == last[5]);
  }
  if (decoded && carriesDots(last[0])) {
    checkDot(device.irDots.x1, device.irDots.y1, device.irDots.size1, device.irDots.found1, last + 6);
    checkDot(device.irDots.x2, device.irDots.y2, device.irDots.size2, device.irDots.found2, last + 9);
  }
  float x = -1.0f;
  float y = -1.0f;
  if (device.irPoint1(x, y)) FUZZ_CHECK(x >= 0.0f && x < 1.0f && y >= 0.0f && y <= 1023.0f / 768.0f);
  if (device.irPoint2(x, y)) FUZZ_CHECK(x >= 0.0f && x < 1.0f && y >= 0.0f && y <= 1023.0f / 768.0f);
}

// A getter's poll: one report, or a status reaction whose probe reads until it gives up.
constexpr std::uint64_t pollBoundMs = (1 + memReadPollLimit) * static_cast<std::uint64_t>(reportTimeoutMs);

void poll(HandsetDevice& device, SimHidBus& bus) {
  std::uint64_t before = bus.nowMs();
  device.pollReport();
  float x, y, z;
  device.calibratedAccel(x, y, z);
  FUZZ_CHECK(bus.nowMs() - before <= pollBoundMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SimHidBus& bus = SimHidBus::instance();
  bus.reset();
  bus.addRemote();
  {
    HandsetDevice device;
    FUZZ_CHECK(device.connect(0) && device.startReporting());
    bus.remote().setSilent(true);  // from here on only the fuzzer's reports arrive

    FuzzInput input(data, size);
    while (!input.empty()) {
      std::uint8_t command = input.byte();
      switch (command % 8) {
        case 0:
          bus.scriptInput(SimBytes{});
          break;
        case 1: case 2: case 3: case 4:
          bus.scriptInput(input.bytes(input.byte() % 23));
          break;
        case 5:
          poll(device, bus);
          break;
        case 6:
          device.readCalibration();
          break;
        case 7:
          device.probeExtension();
          device.startReporting();
          break;
      }
      checkDevice(device, bus);
    }
    for (int polls = 0; bus.scriptedInputLeft() > 0 && polls < 1000; ++polls) {
      poll(device, bus);
      checkDevice(device, bus);
    }
    FUZZ_CHECK(device.disconnect());
  }
  FUZZ_CHECK(bus.outstanding() == SimResources{});
  FUZZ_CHECK(bus.misuse().empty());
  return 0;
}
