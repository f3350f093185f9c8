// The HID link over the simulated bus: the search, matching and release rules, reads
// with their timeout, writes, and closing.
#include <string>
#include <vector>

#include "HidLink.h"
#include "SimBusFixture.h"

namespace {

constexpr std::uint16_t vendor = SimHidBus::nintendoVendorId;
constexpr std::uint16_t product = SimHidBus::wiimoteProductId;

struct Listed {
  std::uint16_t vendorId;
  std::uint16_t productId;
  SimFault fault;
};

const Listed remote{vendor, product, SimFault::None};
const Listed mouse{0x046D, 0xC077, SimFault::None};
const Listed otherNintendo{vendor, 0x0330, SimFault::None};
const Listed otherVendorSameProduct{0x1234, product, SimFault::None};

struct SearchCase {
  const char* name;
  std::vector<Listed> listing;
  int index;
  int held;  // interface number held afterwards, -1 for none
  std::vector<std::string> probes;
};

class LinkSearchTest : public SimBusTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(LinkSearchTest, HoldsTheIndexthMatchAndReleasesEveryOtherProbe) {
  const SearchCase& c = GetParam();
  for (const Listed& entry : c.listing) {
    if (entry.vendorId == vendor && entry.productId == product) {
      bus.addRemote(entry.fault);
    } else {
      bus.addDevice(entry.vendorId, entry.productId, entry.fault);
    }
  }
  {
    HidLink link;
    EXPECT_EQ(link.open(product, vendor, c.index), c.held >= 0);
    EXPECT_EQ(link.isOpen(), c.held >= 0);
    EXPECT_EQ(bus.deviceLog(), c.probes);
    EXPECT_LE(bus.maxOpenDevices(), 1);
    SimResources expected;
    if (c.held >= 0) expected = SimResources{1, 1, 0, 0};
    EXPECT_EQ(bus.outstanding(), expected);
  }
  expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(
    Listings, LinkSearchTest,
    ::testing::Values(
        SearchCase{"FirstRemote", {remote}, 0, 0, {"open 0"}},
        SearchCase{"SecondWantedOnlyOnePresent", {remote}, 1, -1, {"open 0", "close 0"}},
        SearchCase{"SecondOfTwo", {remote, remote}, 1, 1, {"open 0", "close 0", "open 1"}},
        SearchCase{"OtherDevicesAreNotCounted", {mouse, remote, remote}, 1, 2,
                   {"open 0", "close 0", "open 1", "close 1", "open 2"}},
        SearchCase{"RightVendorOtherProduct", {otherNintendo, remote}, 0, 1, {"open 0", "close 0", "open 1"}},
        SearchCase{"OtherVendorRightProduct", {otherVendorSameProduct, remote}, 0, 1,
                   {"open 0", "close 0", "open 1"}},
        SearchCase{"UnopenableDeviceEndsTheSearch", {{0x046D, 0xC077, SimFault::CannotOpen}, remote}, 0, -1, {}},
        SearchCase{"UnreadableAttributesEndTheSearch", {{0x046D, 0xC077, SimFault::NoAttributes}, remote}, 0, -1,
                   {"open 0", "close 0"}},
        SearchCase{"UndescribableInterfaceEndsTheSearch", {{0x046D, 0xC077, SimFault::NoDetail}, remote}, 0, -1,
                   {}},
        SearchCase{"NegativeIndexProbesEverything", {remote, mouse, remote}, -1, -1,
                   {"open 0", "close 0", "open 1", "close 1", "open 2", "close 2"}},
        SearchCase{"EmptyBus", {}, 0, -1, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

struct FailingCall {
  SimCall call;
  unsigned nth;
};

class LinkSearchFailureTest : public SimBusTest, public ::testing::WithParamInterface<FailingCall> {};

// A remote is listed second; a failure while probing the first interface ends the search.
TEST_P(LinkSearchFailureTest, EndsTheSearchAndReleasesEverything) {
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote();
  bus.failCall(GetParam().call, GetParam().nth);
  {
    HidLink link;
    EXPECT_FALSE(link.open(product, vendor, 0));
    EXPECT_FALSE(link.isOpen());
  }
  expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(
    PlatformCalls, LinkSearchFailureTest,
    ::testing::Values(FailingCall{SimCall::HidD_GetHidGuid, 1}, FailingCall{SimCall::SetupDiGetClassDevsA, 1},
                      FailingCall{SimCall::SetupDiEnumDeviceInterfaces, 1},
                      FailingCall{SimCall::SetupDiGetDeviceInterfaceDetailA, 1},
                      FailingCall{SimCall::SetupDiGetDeviceInterfaceDetailA, 2}, FailingCall{SimCall::HeapAlloc, 1},
                      FailingCall{SimCall::CreateFileA, 1}, FailingCall{SimCall::HidD_GetAttributes, 1}),
    [](const ::testing::TestParamInfo<FailingCall>& info) {
      return std::string(simCallName(info.param.call)) + "_" + std::to_string(info.param.nth);
    });

using LinkTest = SimBusTest;

TEST_F(LinkTest, DetailSizeTooSmallForTheRecordEndsTheSearchWithoutAllocating) {
  bus.addRemote();
  bus.reportDetailSizeOnce(2);
  HidLink link;
  EXPECT_FALSE(link.open(product, vendor, 0));
  EXPECT_EQ(bus.calls(SimCall::HeapAlloc), 0u);
  expectNothingHeld();
}

TEST_F(LinkTest, EveryProbeTakesANewListAndFreesItsDetailBuffer) {
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  EXPECT_EQ(bus.calls(SimCall::SetupDiGetClassDevsA), 2u);
  EXPECT_EQ(bus.calls(SimCall::SetupDiDestroyDeviceInfoList), 2u);
  EXPECT_EQ(bus.calls(SimCall::HeapAlloc), 2u);
  EXPECT_EQ(bus.calls(SimCall::HeapFree), 2u);
}

TEST_F(LinkTest, AnEventThatCouldNotBeCreatedStillHoldsTheDeviceButReadsFail) {
  bus.addRemote();
  bus.failCall(SimCall::CreateEventA);
  HidLink link;
  EXPECT_TRUE(link.open(product, vendor, 0));
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_FALSE(link.close());  // the null event cannot be released
  EXPECT_EQ(bus.outstanding(), SimResources{});
}

TEST_F(LinkTest, OpenOnAnOpenLinkClosesFirstAndFindsTheSameDeviceAgain) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  EXPECT_TRUE(link.open(product, vendor, 0));
  EXPECT_EQ(bus.deviceLog(), (std::vector<std::string>{"open 0", "close 0", "open 0"}));
  EXPECT_EQ(bus.outstanding(), (SimResources{1, 1, 0, 0}));
}

TEST_F(LinkTest, OpenWhoseCloseFailsReturnsFalseWithoutSearching) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  unsigned lists = bus.calls(SimCall::SetupDiGetClassDevsA);
  bus.failCall(SimCall::CloseHandle);
  EXPECT_FALSE(link.open(product, vendor, 0));
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(bus.calls(SimCall::SetupDiGetClassDevsA), lists);
}

TEST_F(LinkTest, ReadWriteAndCloseOnAClosedLinkCallNoPlatformOperation) {
  HidLink link;
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_FALSE(link.write(buffer, 22));
  EXPECT_FALSE(link.close());
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(bus.totalCalls(), 0u);
}

TEST_F(LinkTest, ReadDeliversTheRemotesReportIntoTheBuffer) {
  SimWiimote& remote = bus.addRemote();
  remote.setButtons(WiiButtonA);
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  std::uint8_t buffer[22] = {};
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
  EXPECT_EQ(buffer[2], 0x08);
}

TEST_F(LinkTest, ReadWithoutInputTimesOutCancelledAndTheNextReadWorks) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  bus.holdInput(true);
  std::uint8_t buffer[22];
  for (std::uint8_t& byte : buffer) byte = 0xEE;
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 50u);
  EXPECT_EQ(bus.cancelledReads(), 1u);
  EXPECT_EQ(buffer[0], 0xEE);

  bus.holdInput(false);
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
}

TEST_F(LinkTest, WriteSendsTheWholeReport) {
  SimWiimote& remote = bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  SimBytes ledReport = report22({0x11, 0x01});
  EXPECT_TRUE(link.write(ledReport.data(), 22));
  expectSent({{0x11, 0x01}});
  EXPECT_TRUE(remote.rumble());
}

TEST_F(LinkTest, ShortOrFailedWriteReturnsFalse) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  SimBytes bytes = report22({0x11});
  bus.shortenNextWrite();
  EXPECT_FALSE(link.write(bytes.data(), 22));
  bus.failCall(SimCall::WriteFile);
  EXPECT_FALSE(link.write(bytes.data(), 22));
  // A write that did not go pending is not waited for.
  EXPECT_EQ(bus.calls(SimCall::WaitForSingleObject), 0u);
}

// The pending write would finish 10 ms later, while the next read waits on the same
// event; it must neither pass for that read's completion nor read its buffer later.
TEST_F(LinkTest, PendingWriteIsCancelledAndCannotCompleteTheNextRead) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  SimBytes bytes = report22({0x11, 0x01});
  bus.leaveNextWritePending(10);
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_EQ(bus.cancelledWrites(), 1u);
  bytes[0] = 0x99;

  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  bus.advanceMs(100);
  EXPECT_TRUE(bus.sentReports().empty());
}

// Windows may finish a cancellation only after CancelIo has returned. The link waits for
// it, so the shared record is free before the next transfer starts (the fixture fails the
// test on reuse while in flight) and the late completion cannot pass for that transfer's.
TEST_F(LinkTest, LateCancellationsAreAwaitedBeforeTheNextTransfer) {
  bus.addRemote();
  bus.finishCancellationsLate(true);
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  SimBytes bytes = report22({0x11, 0x01});
  bus.leaveNextWritePending(10);
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 100u);
  EXPECT_EQ(bus.cancelledReads(), 2u);
  EXPECT_EQ(bus.cancelledWrites(), 1u);

  bus.holdInput(false);
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
}

// A read on a remote that is gone never started, so its time-out is not followed by a
// wait for a cancellation: the poll costs its 50 ms and no more.
TEST_F(LinkTest, ReadOnAGoneRemoteCostsOnlyItsTimeout) {
  SimWiimote& remote = bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  bus.unplug(remote);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 50u);
}

TEST_F(LinkTest, CloseReleasesBothHandles) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  EXPECT_TRUE(link.close());
  EXPECT_FALSE(link.isOpen());
  expectNothingHeld();
  EXPECT_FALSE(link.close());
}

struct CloseFailure {
  const char* name;
  unsigned failingRelease;
  SimResources leftHeld;
};

class LinkCloseFailureTest : public SimBusTest, public ::testing::WithParamInterface<CloseFailure> {};

TEST_P(LinkCloseFailureTest, ClosesTheLinkAndReportsFalse) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(product, vendor, 0));
  bus.failCall(SimCall::CloseHandle, GetParam().failingRelease);
  EXPECT_FALSE(link.close());
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(bus.outstanding(), GetParam().leftHeld);
}

INSTANTIATE_TEST_SUITE_P(Releases, LinkCloseFailureTest,
                         ::testing::Values(CloseFailure{"DeviceHandleKeepsTheEventToo", 1, {1, 1, 0, 0}},
                                           CloseFailure{"EventHandle", 2, {0, 1, 0, 0}}),
                         [](const ::testing::TestParamInfo<CloseFailure>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LinkTest, DestroyingAnOpenLinkClosesIt) {
  bus.addRemote();
  {
    HidLink link;
    ASSERT_TRUE(link.open(product, vendor, 0));
  }
  expectNothingHeld();
  EXPECT_EQ(bus.deviceLog().back(), "close 0");
}

TEST_F(LinkTest, DestroyingAClosedLinkReleasesNothing) {
  { HidLink link; }
  EXPECT_EQ(bus.totalCalls(), 0u);
}

}  // namespace
