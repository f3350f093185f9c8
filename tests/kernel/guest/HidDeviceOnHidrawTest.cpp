// The HID device layer's hidraw file on its own, against virtual remotes made with uhid:
// listing with paths, several devices open at once, a read's byte count, and hidClose from
// another thread ending a read that waits. Part of the handset guest program (filter
// HandsetOnHidraw.*, no kernel driver bound).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HidDevice.h"
#include "UhidRemote.h"

namespace {

constexpr std::uint16_t products[] = {UhidRemote::wiimoteProductId, UhidRemote::wiimotePlusProductId};
const HidMatch wiimotes{0x057E, products, 2};
constexpr int hidrawLimitMs = 5000;

class HandsetOnHidrawDevice : public ::testing::Test {
 protected:
  UhidRemote& addRemote(std::uint16_t productId) {
    remotes.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01", productId));
    paths.push_back(remotes.back()->waitForHidraw(hidrawLimitMs));
    EXPECT_NE(paths.back(), "");
    return *remotes.back();
  }
  std::vector<std::unique_ptr<UhidRemote>> remotes;
  std::vector<std::string> paths;
};

TEST_F(HandsetOnHidrawDevice, ListsMatchesWithTheirNodesAndProducts) {
  addRemote(0x0337);
  addRemote(UhidRemote::wiimotePlusProductId);
  addRemote(UhidRemote::wiimoteProductId);
  HidDeviceInfo devices[4];
  ASSERT_EQ(hidListDevices(wiimotes, devices, 4), 2);
  EXPECT_EQ(std::string(devices[0].path), paths[1]);
  EXPECT_EQ(devices[0].productId, UhidRemote::wiimotePlusProductId);
  EXPECT_EQ(std::string(devices[1].path), paths[2]);
  EXPECT_EQ(devices[1].productId, UhidRemote::wiimoteProductId);
}

// The remote answers a status request (0x15) with a status report of its own length, 7 bytes.
TEST_F(HandsetOnHidrawDevice, TwoOpenAtOnceEachReadsItsOwnReportsWithTheirLength) {
  UhidRemote& first = addRemote(UhidRemote::wiimoteProductId);
  addRemote(UhidRemote::wiimoteProductId);
  HidDevice a;
  HidDevice b;
  ASSERT_TRUE(hidOpenMatch(a, wiimotes, 0));
  ASSERT_TRUE(hidOpenMatch(b, wiimotes, 1));
  first.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  const std::uint8_t status[2] = {0x15, 0x00};
  ASSERT_TRUE(hidWrite(a, status, 2, 2));
  std::uint8_t report[22] = {};
  std::int32_t got = 0;
  for (int i = 0; i < 50 && report[0] != 0x20; ++i) got = hidRead(a, report, sizeof(report), 100);
  EXPECT_EQ(report[0], 0x20);
  EXPECT_EQ(got, 7);
  // The second remote, in buttons-only reporting, sends one report of its buttons: none pressed.
  std::uint8_t other[22] = {};
  for (int i = 0; i < 50 && other[0] != 0x30; ++i) hidRead(b, other, sizeof(other), 100);
  EXPECT_EQ(other[0], 0x30);
  EXPECT_EQ(other[2] & 0x08, 0) << "the first remote's A reached the second device";
  EXPECT_TRUE(hidClose(a));
  EXPECT_TRUE(hidClose(b));
}

TEST_F(HandsetOnHidrawDevice, CloseFromAnotherThreadEndsAWaitingReadAtOnce) {
  UhidRemote& remote = addRemote(UhidRemote::wiimoteProductId);
  remote.with([](SimWiimote& model) { model.setSilent(true); });
  HidDevice device;
  ASSERT_TRUE(hidOpenMatch(device, wiimotes, 0));
  std::int32_t result = 0;
  auto started = std::chrono::steady_clock::now();
  std::thread reader([&] {
    std::uint8_t report[22];
    result = hidRead(device, report, sizeof(report), 10000);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(hidClose(device));
  reader.join();
  EXPECT_EQ(result, hidReadFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the read waited out its time-out";
  EXPECT_FALSE(hidIsOpen(device));
}

}  // namespace
