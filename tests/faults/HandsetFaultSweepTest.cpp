// The fault sweep of gesture_Handset: each entry point that reaches the platform runs once
// to list the platform calls it makes, then once more for each of those calls with that
// one call failing. After each run the state is the one the failure rules give, nothing
// is held beyond the open link (and what a refused release leaves), disconnect releases
// the link, and a following normal init works.
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "HandsetLibraries.h"
#include "SimBusFixture.h"

namespace {

const HandsetLibrary& lib = handsetLibraries[0];

bool init() { return lib.init(nullptr, nullptr) == JNI_TRUE; }
bool connect() { return lib.connect(nullptr, nullptr) == JNI_TRUE; }
bool disconnect() { return lib.disconnect(nullptr, nullptr) == JNI_TRUE; }
bool vibrate(bool on) { return lib.vibrate(nullptr, nullptr, on ? JNI_TRUE : JNI_FALSE) == JNI_TRUE; }

// The one platform call made to fail: the nth call of its kind within the entry point.
struct Fault {
  SimCall call;
  unsigned nth;
  bool is(SimCall which, unsigned number = 0) const { return call == which && (number == 0 || nth == number); }
};

std::string describe(const Fault& fault) { return std::string(simCallName(fault.call)) + " #" + std::to_string(fault.nth); }

// Calls of the device search whose failure ends it: nothing is opened or sent.
bool endsSearch(const Fault& fault) {
  switch (fault.call) {
    case SimCall::HidD_GetHidGuid:
    case SimCall::SetupDiGetClassDevsA:
    case SimCall::SetupDiEnumDeviceInterfaces:
    case SimCall::HeapAlloc:
      return true;
    default:
      return false;
  }
}

// Calls of the search whose failure passes the probed interface over. The bus lists another
// device first and the remote second, each probed with two detail calls, one open and one
// attribute query: failing on the first device's probe the search goes on to the remote,
// failing on the remote's it reaches the end of the list.
bool passesOverTheRemote(const Fault& fault) {
  return fault.is(SimCall::SetupDiGetDeviceInterfaceDetailA, 3) ||
         fault.is(SimCall::SetupDiGetDeviceInterfaceDetailA, 4) || fault.is(SimCall::CreateFileA, 2) ||
         fault.is(SimCall::HidD_GetAttributes, 2);
}

bool findsNoRemote(const Fault& fault) { return endsSearch(fault) || passesOverTheRemote(fault); }

// A write fails when it cannot be started or its wait fails (it is then cancelled).
bool failsWrite(const Fault& fault) { return fault.is(SimCall::WriteFile) || fault.is(SimCall::WaitForSingleObject); }

// What a refused release leaves with the platform: the handle refused (and, when it was a
// held device, its event, which close then does not release), the list or the buffer.
bool leftByRefusal(const Fault& fault, const SimResources& held) {
  if (fault.is(SimCall::CloseHandle)) {
    return held.lists == 0 && held.buffers == 0 && held.devices <= 1 && held.events <= 1;
  }
  if (fault.is(SimCall::SetupDiDestroyDeviceInfoList)) return held == (SimResources{0, 0, 1, 0});
  if (fault.is(SimCall::HeapFree)) return held == (SimResources{0, 0, 0, 1});
  return held == SimResources{};
}

struct Scenario {
  const char* name;
  std::function<void(SimWiimote&)> setUp;
  std::function<bool()> run;
  // The state the failure rules give after the run with this fault.
  std::function<void(const Fault&, bool result, SimWiimote&, SimHidBus&)> expect;
};

bool streams(const SimWiimote& remote, std::uint8_t reportId) {
  return remote.continuous() && remote.dataReportId() == reportId;
}

void startReporting(SimWiimote&) { ASSERT_TRUE(init()); }

void expectInit(const Fault& fault, bool result, SimWiimote& remote, SimHidBus& bus) {
  if (findsNoRemote(fault)) {
    EXPECT_FALSE(result);
    EXPECT_TRUE(bus.sentReports().empty());
    EXPECT_EQ(bus.outstanding(), SimResources{});
    return;
  }
  // The first write is the status request of the search: a remote it fails on is passed
  // over, and no other device matches.
  if (fault.is(SimCall::WriteFile, 1)) {
    EXPECT_FALSE(result);
    EXPECT_TRUE(bus.sentReports().empty());
    EXPECT_EQ(bus.outstanding(), SimResources{});
    return;
  }
  // The writes of the set-up after it: the mode-0, LED and calibration-request reports and
  // the reporting-mode report fail init; the extension probe's and the camera's do not.
  if (fault.is(SimCall::WriteFile)) {
    unsigned setUpWrite = fault.nth - 1;
    bool failsInit = setUpWrite <= 3 || setUpWrite == 6;
    EXPECT_EQ(result, !failsInit);
    if (setUpWrite >= 7) {
      EXPECT_FALSE(remote.cameraReady());
      EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
    }
  }
  EXPECT_EQ(result, streams(remote, 0x33));
}

void expectReinit(const Fault& fault, bool result, SimWiimote& remote, SimHidBus& bus) {
  // Closing the open link comes first; when that fails the search is not made.
  if (fault.is(SimCall::CloseHandle) && fault.nth <= 2) {
    EXPECT_FALSE(result);
    EXPECT_TRUE(bus.sentReports().empty());
    return;
  }
  if (findsNoRemote(fault)) {
    EXPECT_FALSE(result);
  }
  if (result) {
    EXPECT_TRUE(streams(remote, 0x33));
  }
}

void expectDisconnect(const Fault& fault, bool result, SimWiimote&, SimHidBus& bus) {
  EXPECT_EQ(result, !fault.is(SimCall::CloseHandle));
  // The link counts as closed whatever the releases gave.
  EXPECT_TRUE(leftByRefusal(fault, bus.outstanding()));
  EXPECT_FALSE(disconnect());
}

void expectVibrate(const Fault& fault, bool result, SimWiimote& remote, SimHidBus& bus) {
  EXPECT_EQ(result, !failsWrite(fault));
  EXPECT_EQ(remote.rumble(), result);
  // The new value is kept: a repeat sends nothing and succeeds.
  std::size_t sent = bus.sentReports().size();
  EXPECT_TRUE(vibrate(true));
  EXPECT_EQ(bus.sentReports().size(), sent);
}

// A poll never fails; the link stays open and the next poll works.
void expectPoll(const Fault&, bool, SimWiimote&, SimHidBus& bus) {
  EXPECT_EQ(bus.outstanding().devices, 1);
  lib.x(nullptr, nullptr);
}

const Scenario scenarios[] = {
    {"init from closed", [](SimWiimote&) {}, init, expectInit},
    {"connect while reporting", startReporting, connect, expectReinit},
    {"disconnect while reporting", startReporting, disconnect, expectDisconnect},
    {"vibrate while reporting", startReporting, [] { return vibrate(true); }, expectVibrate},
    {"x while reporting",
     [](SimWiimote& remote) {
       startReporting(remote);
       for (int i = 0; i < 8; ++i) lib.x(nullptr, nullptr);  // past the set-up's answers
     },
     [] { return std::isfinite(lib.x(nullptr, nullptr)); }, expectPoll},
    {"ir1x of a silent remote (timeout and cancel)",
     [](SimWiimote& remote) {
       startReporting(remote);
       remote.setSilent(true);
     },
     [] { return lib.ir1x(nullptr, nullptr) >= 0.0f; }, expectPoll},
    {"x reading a status report (stop, probe, restart)",
     [](SimWiimote& remote) {
       startReporting(remote);
       for (int i = 0; i < 8; ++i) lib.x(nullptr, nullptr);
       remote.plugExtension();
     },
     [] { return std::isfinite(lib.x(nullptr, nullptr)); }, expectPoll},
};

class HandsetFaultSweep : public SimBusTest, public ::testing::WithParamInterface<Scenario> {
 protected:
  // A closed library on a fresh bus: another HID device listed first, then the remote.
  SimWiimote& freshBus() {
    disconnect();
    bus.reset();
    bus.addDevice(0x046D, 0xC077);
    return bus.addRemote();
  }

  std::vector<SimCall> callsOfCleanRun() {
    SimWiimote& remote = freshBus();
    GetParam().setUp(remote);
    std::size_t from = bus.callLog().size();
    GetParam().run();
    return std::vector<SimCall>(bus.callLog().begin() + static_cast<long>(from), bus.callLog().end());
  }

  void TearDown() override {
    disconnect();
    SimBusTest::TearDown();
  }
};

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, HandsetFaultSweep, ::testing::ValuesIn(scenarios), scenarioName);

TEST_P(HandsetFaultSweep, EachPlatformCallFailingInTurn) {
  const Scenario& scenario = GetParam();
  std::vector<SimCall> calls = callsOfCleanRun();
  ASSERT_FALSE(calls.empty());
  unsigned counts[static_cast<int>(SimCall::Count)] = {};

  for (std::size_t k = 0; k < calls.size(); ++k) {
    Fault fault{calls[k], ++counts[static_cast<int>(calls[k])]};
    SCOPED_TRACE(std::string(scenario.name) + ", call " + std::to_string(k + 1) + " of " +
                 std::to_string(calls.size()) + " failing: " + describe(fault));
    SimWiimote& remote = freshBus();
    scenario.setUp(remote);
    bus.clearSentReports();
    bus.failCall(fault.call, fault.nth);
    bool result = scenario.run();
    scenario.expect(fault, result, remote, bus);
    // A read the platform refused to cancel holds the shared record until it completes: the
    // transfers asked for meanwhile fail at once, so none starts on the record in use.
    EXPECT_EQ(bus.misuse(), std::vector<std::string>{});

    // disconnect releases everything but what the platform refused to release.
    disconnect();
    SimResources left = bus.outstanding();
    EXPECT_TRUE(leftByRefusal(fault, left)) << "held after disconnect: " << ::testing::PrintToString(left);

    // A following normal run works, and leaves nothing more behind.
    remote.setSilent(false);
    EXPECT_TRUE(init());
    EXPECT_TRUE(std::isfinite(lib.x(nullptr, nullptr)));
    EXPECT_TRUE(disconnect());
    EXPECT_EQ(bus.outstanding(), left);
    if (HasFailure()) break;  // one broken case says enough
  }
  std::cout << "[ sweep    ] " << scenario.name << ": " << calls.size() << " injected faults\n";
  RecordProperty("injected_faults", static_cast<int>(calls.size()));
}

}  // namespace
