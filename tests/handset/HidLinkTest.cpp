// The HID link over the simulated bus: the search, matching and release rules, reads
// with their timeout, writes that the stack completes later, transfers that fail at once,
// and closing.
#include <string>
#include <thread>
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
const Listed otherNintendo{vendor, 0x0337, SimFault::None};
// Devices the system holds (a keyboard, a mouse): listed, but they cannot be opened.
const Listed heldKeyboard{0x046D, 0xC31C, SimFault::CannotOpen};
const Listed heldMouse{0x046D, 0xC077, SimFault::CannotOpen};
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
    EXPECT_EQ(link.open(&product, 1, vendor, c.index), c.held >= 0);
    EXPECT_EQ(link.isOpen(), c.held >= 0);
    EXPECT_EQ(bus.deviceLog(), c.probes);
    EXPECT_LE(bus.maxOpenDevices(), 1);
    SimResources expected;
    if (c.held >= 0) expected = SimResources{1, 2, 0, 0};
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
        SearchCase{"UnopenableDeviceIsPassedOver", {heldMouse, remote}, 0, 1, {"open 1"}},
        SearchCase{"UnreadableAttributesArePassedOver", {{0x046D, 0xC077, SimFault::NoAttributes}, remote}, 0, 1,
                   {"open 0", "close 0", "open 1"}},
        SearchCase{"UndescribableInterfaceIsPassedOver", {{0x046D, 0xC077, SimFault::NoDetail}, remote}, 0, 1,
                   {"open 1"}},
        SearchCase{"PassedOverInterfacesAreNotCounted", {remote, heldKeyboard, heldMouse, remote}, 1, 3,
                   {"open 0", "close 0", "open 3"}},
        SearchCase{"UnopenableRemoteIsNotCounted", {{vendor, product, SimFault::CannotOpen}, remote}, 0, 1,
                   {"open 1"}},
        SearchCase{"NegativeIndexProbesEverything", {remote, mouse, remote}, -1, -1,
                   {"open 0", "close 0", "open 1", "close 1", "open 2", "close 2"}},
        SearchCase{"EmptyBus", {}, 0, -1, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

struct FailingCall {
  SimCall call;
  unsigned nth;
  bool endsSearch;
};

class LinkSearchFailureTest : public SimBusTest, public ::testing::WithParamInterface<FailingCall> {};

// A remote is listed second. A failure while probing the first interface either ends the
// search (the listing, or the heap) or passes that interface over, so that the remote is
// found; nothing but the held remote stays open.
TEST_P(LinkSearchFailureTest, EndsTheSearchOrPassesTheInterfaceOver) {
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote();
  bus.failCall(GetParam().call, GetParam().nth);
  {
    HidLink link;
    bool found = !GetParam().endsSearch;
    EXPECT_EQ(link.open(&product, 1, vendor, 0), found);
    EXPECT_EQ(link.isOpen(), found);
    EXPECT_LE(bus.maxOpenDevices(), 1);
    SimResources expected;
    if (found) expected = SimResources{1, 2, 0, 0};
    EXPECT_EQ(bus.outstanding(), expected);
  }
  expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(
    PlatformCalls, LinkSearchFailureTest,
    ::testing::Values(FailingCall{SimCall::HidD_GetHidGuid, 1, true}, FailingCall{SimCall::SetupDiGetClassDevsA, 1, true},
                      FailingCall{SimCall::SetupDiEnumDeviceInterfaces, 1, true}, FailingCall{SimCall::HeapAlloc, 1, true},
                      FailingCall{SimCall::SetupDiGetDeviceInterfaceDetailA, 1, false},
                      FailingCall{SimCall::SetupDiGetDeviceInterfaceDetailA, 2, false},
                      FailingCall{SimCall::CreateFileA, 1, false}, FailingCall{SimCall::HidD_GetAttributes, 1, false}),
    [](const ::testing::TestParamInfo<FailingCall>& info) {
      return std::string(simCallName(info.param.call)) + "_" + std::to_string(info.param.nth);
    });

// The handset libraries match two products of one vendor; matches of either are counted
// together in listing order.
const std::uint16_t twoProducts[] = {product, SimHidBus::wiimotePlusProductId};
const Listed remotePlus{vendor, SimHidBus::wiimotePlusProductId, SimFault::None};

struct TwoProductCase {
  const char* name;
  std::vector<Listed> listing;
  int index;
  int held;
};

class LinkTwoProductTest : public SimBusTest, public ::testing::WithParamInterface<TwoProductCase> {};

TEST_P(LinkTwoProductTest, CountsMatchesOfEitherProductInListingOrder) {
  const TwoProductCase& c = GetParam();
  for (const Listed& entry : c.listing) bus.addDevice(entry.vendorId, entry.productId, entry.fault);
  HidLink link;
  EXPECT_EQ(link.open(twoProducts, 2, vendor, c.index), c.held >= 0);
  if (c.held >= 0) {
    EXPECT_EQ(bus.deviceLog().back(), "open " + std::to_string(c.held));
  }
  SimResources expected;
  if (c.held >= 0) expected = SimResources{1, 2, 0, 0};
  EXPECT_EQ(bus.outstanding(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, LinkTwoProductTest,
    ::testing::Values(TwoProductCase{"PlusAlone", {remotePlus}, 0, 0},
                      TwoProductCase{"PlusBeforeOriginal", {remotePlus, remote}, 1, 1},
                      TwoProductCase{"OriginalBeforePlus", {mouse, remote, remotePlus}, 1, 2},
                      TwoProductCase{"OtherNintendoProductIsNot", {otherNintendo, remotePlus}, 0, 1},
                      TwoProductCase{"PlusOfAnotherVendorIsNot", {{0x1234, SimHidBus::wiimotePlusProductId, SimFault::None}},
                                     0, -1},
                      TwoProductCase{"ThirdWantedOnlyTwoPresent", {remote, remotePlus}, 2, -1}),
    [](const ::testing::TestParamInfo<TwoProductCase>& info) { return std::string(info.param.name); });

using LinkTest = SimBusTest;

// Nothing is allocated for a record that could not hold its own size field.
TEST_F(LinkTest, DetailSizeTooSmallForTheRecordPassesTheInterfaceOverWithoutAllocating) {
  bus.addRemote();
  bus.addRemote();
  bus.reportDetailSizeOnce(2);
  HidLink link;
  EXPECT_TRUE(link.open(&product, 1, vendor, 0));
  EXPECT_EQ(bus.deviceLog(), std::vector<std::string>{"open 1"});
  EXPECT_EQ(bus.calls(SimCall::HeapAlloc), 1u);
}

TEST_F(LinkTest, EveryProbeTakesANewListAndFreesItsDetailBuffer) {
  bus.addDevice(0x046D, 0xC077);
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  EXPECT_EQ(bus.calls(SimCall::SetupDiGetClassDevsA), 2u);
  EXPECT_EQ(bus.calls(SimCall::SetupDiDestroyDeviceInfoList), 2u);
  EXPECT_EQ(bus.calls(SimCall::HeapAlloc), 2u);
  EXPECT_EQ(bus.calls(SimCall::HeapFree), 2u);
}

// Without an event nothing in flight can be waited for: a read that finds no report
// waiting and every pending write fail; the stack completes them in vain.
TEST_F(LinkTest, AnEventThatCouldNotBeCreatedStillHoldsTheDeviceButTransfersInFlightFail) {
  bus.addRemote();
  bus.failCall(SimCall::CreateEventA);
  HidLink link;
  EXPECT_TRUE(link.open(&product, 1, vendor, 0));
  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  SimBytes bytes = report22({0x11});
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_FALSE(link.close());  // the null event cannot be released
  EXPECT_EQ(bus.outstanding(), SimResources{});
}

TEST_F(LinkTest, OpenOnAnOpenLinkClosesFirstAndFindsTheSameDeviceAgain) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  EXPECT_TRUE(link.open(&product, 1, vendor, 0));
  EXPECT_EQ(bus.deviceLog(), (std::vector<std::string>{"open 0", "close 0", "open 0"}));
  EXPECT_EQ(bus.outstanding(), (SimResources{1, 2, 0, 0}));
}

TEST_F(LinkTest, OpenWhoseCloseFailsReturnsFalseWithoutSearching) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  unsigned lists = bus.calls(SimCall::SetupDiGetClassDevsA);
  bus.failCall(SimCall::CloseHandle);
  EXPECT_FALSE(link.open(&product, 1, vendor, 0));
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
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  std::uint8_t buffer[22] = {};
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
  EXPECT_EQ(buffer[2], 0x08);
}

TEST_F(LinkTest, ReadWithoutInputTimesOutCancelledAndTheNextReadWorks) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  bus.holdInput(true);
  std::uint8_t buffer[22];
  for (std::uint8_t& byte : buffer) byte = 0xEE;
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 50u);
  EXPECT_EQ(bus.cancelledReads(), 1u);
  EXPECT_EQ(bus.timedOutWaits(), 1u);
  EXPECT_EQ(buffer[0], 0xEE);

  bus.holdInput(false);
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
}

// A read that waits not at all (time-out 0) and finds nothing is cancelled; a report that
// completes it while the cancellation is on its way is delivered with its byte count.
TEST_F(LinkTest, ReportCompletingANoWaitReadDuringItsCancellationIsDelivered) {
  SimWiimote& remote = bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  std::uint8_t buffer[22] = {};
  ASSERT_EQ(link.read(buffer, 22, 50), 22u);
  EXPECT_EQ(link.read(buffer, 22, 0), 0u) << "nothing waiting";
  EXPECT_EQ(bus.cancelledReads(), 1u);
  EXPECT_EQ(bus.timedOutWaits(), 0u) << "a read of 0 ms looks and does not wait";
  remote.setButtons(WiiButtonHome);
  remote.setRoundTripMs(5);
  const std::uint8_t statusRequest[2] = {0x15, 0x00};
  ASSERT_TRUE(link.write(statusRequest, 2));
  bus.completeNextCancelledRead();
  EXPECT_EQ(link.read(buffer, 22, 0), 22u);
  EXPECT_EQ(buffer[0], 0x20);
  EXPECT_EQ(buffer[2], 0x80);
  EXPECT_EQ(bus.cancelledReads(), 1u);
}

TEST_F(LinkTest, WriteSendsTheWholeReport) {
  SimWiimote& remote = bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  SimBytes ledReport = report22({0x11, 0x01});
  EXPECT_TRUE(link.write(ledReport.data(), 22));
  expectSent({{0x11, 0x01}});
  EXPECT_TRUE(remote.rumble());
}

struct CompletedWrite {
  const char* name;
  bool atOnce;
  std::uint64_t latencyMs;
  DWORD reportedBytes;  // 0: the length passed
};

class LinkCompletedWriteTest : public SimBusTest, public ::testing::WithParamInterface<CompletedWrite> {};

// A write that completes without error is done, whenever it completes within the bound
// and whatever byte count the stack reports for it: Wine reports the report's payload
// (2 bytes for 0x12, 21 for 0x16), Windows the padded report.
TEST_P(LinkCompletedWriteTest, SucceedsWhateverByteCountTheStackReports) {
  const CompletedWrite& c = GetParam();
  SimWiimote& remote = bus.addRemote();
  bus.completeWritesAtOnce(c.atOnce);
  bus.setWriteLatencyMs(c.latencyMs);
  bus.reportWrittenBytes(c.reportedBytes);
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  SimBytes ledReport = report22({0x11, 0x01});
  EXPECT_TRUE(link.write(ledReport.data(), 22));
  expectSent({{0x11, 0x01}});
  EXPECT_TRUE(remote.rumble());
  EXPECT_EQ(bus.nowMs(), c.latencyMs);
  EXPECT_EQ(bus.cancelledWrites(), 0u);

  // The completion is consumed: the next read waits for a report of its own.
  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), c.latencyMs + 50);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, LinkCompletedWriteTest,
    ::testing::Values(CompletedWrite{"PendingAtOnceFullLength", false, 0, 0},
                      CompletedWrite{"PendingBluetoothRoundTripPayloadLength", false, 8, 2},
                      CompletedWrite{"PendingNearTheBound", false, 99, 21},
                      CompletedWrite{"PendingReportingMore", false, 3, 23},
                      CompletedWrite{"WithinTheCallOneByteShort", true, 0, 21}),
    [](const ::testing::TestParamInfo<CompletedWrite>& info) { return std::string(info.param.name); });

// The pending write would finish 500 ms later, after the bound: it is cancelled and the
// cancellation waited for, so it neither passes for the next read's completion nor reads
// the caller's buffer later.
TEST_F(LinkTest, WriteNotCompletedWithinTheBoundIsCancelledAndFails) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  SimBytes bytes = report22({0x11, 0x01});
  bus.leaveNextWritePending(500);
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_EQ(bus.nowMs(), 100u);
  EXPECT_EQ(bus.cancelledWrites(), 1u);
  bytes[0] = 0x99;

  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  bus.advanceMs(1000);
  EXPECT_TRUE(bus.sentReports().empty());
}

TEST_F(LinkTest, WriteCompletedWithAnErrorFails) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  SimBytes bytes = report22({0x11});
  bus.failNextWriteCompletion();
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_EQ(bus.cancelledWrites(), 0u);
  EXPECT_TRUE(link.write(bytes.data(), 22));
  EXPECT_EQ(bus.sentReports().size(), 1u);
}

struct ImmediateFailure {
  const char* name;
  bool unplugged;  // otherwise the start call itself is made to fail
  bool isWrite;
};

class LinkImmediateFailureTest : public SimBusTest, public ::testing::WithParamInterface<ImmediateFailure> {};

// A start that fails at once leaves the record marked pending and signals nothing; the
// link goes by the start call's own result, so it neither waits nor cancels.
TEST_P(LinkImmediateFailureTest, CostsNoWaitAndNoCancellation) {
  const ImmediateFailure& c = GetParam();
  SimWiimote& remote = bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  if (c.unplugged) {
    bus.unplug(remote);
  } else {
    bus.failCall(c.isWrite ? SimCall::WriteFile : SimCall::ReadFile);
  }
  std::uint8_t buffer[22];
  for (std::uint8_t& byte : buffer) byte = 0x11;
  EXPECT_FALSE(c.isWrite ? link.write(buffer, 22) : link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 0u);
  EXPECT_EQ(bus.calls(SimCall::WaitForSingleObject), 0u);
  EXPECT_EQ(bus.calls(SimCall::WaitForMultipleObjects), 0u);
  EXPECT_EQ(bus.calls(SimCall::CancelIo), 0u);
  EXPECT_EQ(buffer[0], 0x11);
  EXPECT_TRUE(bus.sentReports().empty());

  // The link works on once the start works again.
  if (!c.unplugged) {
    EXPECT_TRUE(c.isWrite ? link.write(buffer, 22) : link.read(buffer, 22, 50));
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, LinkImmediateFailureTest,
                         ::testing::Values(ImmediateFailure{"ReadOnAGoneRemote", true, false},
                                           ImmediateFailure{"WriteOnAGoneRemote", true, true},
                                           ImmediateFailure{"ReadRefused", false, false},
                                           ImmediateFailure{"WriteRefused", false, true}),
                         [](const ::testing::TestParamInfo<ImmediateFailure>& info) {
                           return std::string(info.param.name);
                         });

// Windows keeps the last error per thread: a refusal on another thread (the second library
// of a process, say) leaves this thread's last error as it was.
HANDLE openPath(const char* path) {
  return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OVERLAPPED, nullptr);
}

TEST_F(LinkTest, LastErrorIsKeptPerThread) {
  EXPECT_EQ(openPath("no such device"), INVALID_HANDLE_VALUE);
  DWORD here = GetLastError();
  DWORD there = 0;
  std::thread other([&] {
    bus.failCall(SimCall::CreateFileA);
    EXPECT_EQ(openPath("no such device"), INVALID_HANDLE_VALUE);
    there = GetLastError();
  });
  other.join();
  EXPECT_NE(here, 0u);
  EXPECT_NE(there, 0u);
  EXPECT_NE(there, here);
  EXPECT_EQ(GetLastError(), here);
}

// Windows may finish a cancellation only after CancelIo has returned. The link waits for
// it, so the shared record is free before the next transfer starts (the fixture fails the
// test on reuse while in flight) and the late completion cannot pass for that transfer's.
TEST_F(LinkTest, LateCancellationsAreAwaitedBeforeTheNextTransfer) {
  bus.addRemote();
  bus.finishCancellationsLate(true);
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  bus.holdInput(true);
  std::uint8_t buffer[22] = {};
  EXPECT_FALSE(link.read(buffer, 22, 50));
  SimBytes bytes = report22({0x11, 0x01});
  bus.leaveNextWritePending(500);
  EXPECT_FALSE(link.write(bytes.data(), 22));
  EXPECT_FALSE(link.read(buffer, 22, 50));
  EXPECT_EQ(bus.nowMs(), 200u);
  EXPECT_EQ(bus.cancelledReads(), 2u);
  EXPECT_EQ(bus.cancelledWrites(), 1u);

  bus.holdInput(false);
  EXPECT_TRUE(link.read(buffer, 22, 50));
  EXPECT_EQ(buffer[0], 0x30);
}

TEST_F(LinkTest, CloseReleasesEveryHandle) {
  bus.addRemote();
  HidLink link;
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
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
  ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  bus.failCall(SimCall::CloseHandle, GetParam().failingRelease);
  EXPECT_FALSE(link.close());
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(bus.outstanding(), GetParam().leftHeld);
}

INSTANTIATE_TEST_SUITE_P(Releases, LinkCloseFailureTest,
                         ::testing::Values(CloseFailure{"DeviceHandleKeepsTheEventToo", 1, {1, 1, 0, 0}},
                                           CloseFailure{"EventHandle", 2, {0, 1, 0, 0}},
                                           CloseFailure{"CloseEventHandle", 3, {0, 1, 0, 0}}),
                         [](const ::testing::TestParamInfo<CloseFailure>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LinkTest, DestroyingAnOpenLinkClosesIt) {
  bus.addRemote();
  {
    HidLink link;
    ASSERT_TRUE(link.open(&product, 1, vendor, 0));
  }
  expectNothingHeld();
  EXPECT_EQ(bus.deviceLog().back(), "close 0");
}

TEST_F(LinkTest, DestroyingAClosedLinkReleasesNothing) {
  { HidLink link; }
  EXPECT_EQ(bus.totalCalls(), 0u);
}

}  // namespace
