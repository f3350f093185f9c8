// The HID device layer's listing with paths and the watch over it, on the Windows file over
// the simulated HID bus: remotes that arrive and leave, other devices that do not count.
#include <string>
#include <vector>

#include "HidDeviceWatch.h"
#include "SimBusFixture.h"

namespace {

constexpr std::uint16_t products[] = {SimHidBus::wiimoteProductId, SimHidBus::wiimotePlusProductId};
const HidMatch wiimotes{SimHidBus::nintendoVendorId, products, 2};

std::vector<std::string> describe(const HidChange* changes, std::int32_t count) {
  std::vector<std::string> text;
  for (std::int32_t i = 0; i < count; ++i) {
    text.push_back(std::string(changes[i].kind == HidDeviceArrived ? "+" : "-") +
                   std::to_string(changes[i].device.productId));
  }
  return text;
}

class HidListingTest : public SimBusTest {};

TEST_F(HidListingTest, ListsMatchesWithPathsAndIdentifiersInListingOrder) {
  bus.addRemote(SimFault::None, SimHidBus::wiimotePlusProductId);
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote(SimFault::CannotOpen);
  bus.addRemote();
  HidDeviceInfo devices[4];
  ASSERT_EQ(hidListDevices(wiimotes, devices, 4), 2);
  EXPECT_EQ(devices[0].productId, SimHidBus::wiimotePlusProductId);
  EXPECT_EQ(devices[1].productId, SimHidBus::wiimoteProductId);
  EXPECT_EQ(std::string(devices[1].path), "\\\\?\\hid#sim_vid_1406&pid_774#3");
  expectNothingHeld();

  HidDevice device;
  ASSERT_TRUE(hidOpenPath(device, devices[1].path));
  EXPECT_EQ(bus.deviceLog().back(), "open 3");
  EXPECT_TRUE(hidClose(device));
  expectNothingHeld();
}

TEST_F(HidListingTest, CountsMatchesBeyondTheCapacity) {
  for (int i = 0; i < 3; ++i) bus.addRemote();
  HidDeviceInfo devices[1];
  EXPECT_EQ(hidListDevices(wiimotes, devices, 1), 3);
  expectNothingHeld();
}

TEST_F(HidListingTest, SeveralDevicesOpenAtOnce) {
  bus.addRemote();
  bus.addRemote();
  HidDevice first;
  HidDevice second;
  ASSERT_TRUE(hidOpenMatch(first, wiimotes, 0));
  ASSERT_TRUE(hidOpenMatch(second, wiimotes, 1));
  const std::uint8_t led[2] = {0x11, 0x10};
  EXPECT_TRUE(hidWrite(first, led, 2, 2));
  EXPECT_TRUE(bus.remote(0).leds() == 1 && bus.remote(1).leds() == 0);
  EXPECT_TRUE(hidClose(first));
  EXPECT_TRUE(hidClose(second));
  expectNothingHeld();
}

TEST_F(HidListingTest, WatchReportsArrivalsAndDepartures) {
  SimWiimote& first = bus.addRemote();
  HidDeviceWatch watch(wiimotes);
  HidChange changes[4];
  EXPECT_EQ(describe(changes, watch.poll(changes, 4)), (std::vector<std::string>{"+774"}));
  EXPECT_EQ(watch.poll(changes, 4), 0);
  bus.addRemote(SimFault::None, SimHidBus::wiimotePlusProductId);
  bus.addDevice(0x046D, 0xC077);
  EXPECT_EQ(describe(changes, watch.poll(changes, 4)), (std::vector<std::string>{"+816"}));
  bus.unplug(first);
  EXPECT_EQ(describe(changes, watch.poll(changes, 4)), (std::vector<std::string>{"-774"}));
  expectNothingHeld();
}

TEST_F(HidListingTest, WatchKeepsWhatDoesNotFitForTheNextPoll) {
  bus.addRemote();
  bus.addRemote();
  HidDeviceWatch watch(wiimotes);
  HidChange changes[1];
  EXPECT_EQ(watch.poll(changes, 1), 1);
  EXPECT_EQ(watch.poll(changes, 1), 1);
  EXPECT_EQ(watch.poll(changes, 1), 0);
}

}  // namespace
