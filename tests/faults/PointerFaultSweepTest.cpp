// The fault sweep of herdbridge over the simulated Raw Input world: Init, Quit and
// PollEvent each run once to list the platform calls they make, then once more for each
// of those calls with that one call failing. After each run the state is the one the
// failure rules give, nothing is held beyond the selected driver's capture (and what a
// refused release leaves), Quit releases the capture, and a following normal run works.
// The critical-section functions, DefWindowProcA and TranslateMessage report nothing and
// so have no failure to inject.
#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeJniEnv.h"
#include "PointerExports.h"
#include "SimRawInput.h"

namespace {

const std::string defaultName = "Unidentified input device";
const std::set<std::string> silentFunctions = {
    "InitializeCriticalSection", "EnterCriticalSection", "LeaveCriticalSection",
    "DeleteCriticalSection",     "DefWindowProcA",       "TranslateMessage",
};

struct Fault {
  std::string function;
  int nth;  // of its kind within the entry point, from 1
};

std::string describe(const Fault& fault) { return fault.function + " #" + std::to_string(fault.nth); }

// What a refused release leaves: the window (and with it its class, which cannot be
// unregistered while the window exists), the class, the registry key, or, when Quit's
// removal was refused, the raw-input registration. These stay with the platform: Quit
// forgets them as the release rules say.
std::string leftByRefusal(const Fault& fault, bool quitting) {
  if (fault.function == "DestroyWindow") return "1 window(s); 1 window class(es); ";
  if (fault.function == "UnregisterClassA") return "1 window class(es); ";
  if (fault.function == "RegCloseKey") return "1 open key(s); ";
  if (fault.function == "RegisterRawInputDevices" && quitting) return "1 raw-input registration(s); ";
  // Quit unregisters the class under the instance GetModuleHandleA gives it at that moment.
  if (fault.function == "GetModuleHandleA" && quitting) return "1 window class(es); ";
  return "";
}

class PointerFaultSweep : public ::testing::Test {
 protected:
  void SetUp() override { freshWorld(); }
  void TearDown() override { Java_Herdpoint_Quit(env(), nullptr); }

  // A closed library in a world of a keyboard, a described mouse, the Remote Desktop mouse
  // and a mouse without description.
  void freshWorld() {
    Java_Herdpoint_Quit(env(), nullptr);
    rawsim::reset();
    jni_.reset(new FakeJniEnv());
    rawsim::addKeyboard("\\\\?\\HID#VID_0001&PID_0001#1&1&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
    mouseA_ = rawsim::addMouse("\\\\?\\HID#VID_046D&PID_C077#7&2f1a&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");
    rawsim::setDeviceDescription("System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C077\\7&2f1a&0&0000", "Mouse A");
    rawsim::addMouse("\\??\\Root#RDP_MOU#0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");
    mouseB_ = rawsim::addMouse("\\\\?\\HID#VID_045E&PID_0040#7&3b&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");
  }

  JNIEnv* env() { return jni_ ? jni_->env() : nullptr; }

  int init() { return Java_Herdpoint_Init(env(), nullptr); }

  std::vector<std::string> names(int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
      jstring name = Java_Herdpoint_DeviceName(env(), nullptr, i);
      result.push_back(name == nullptr ? "(null)" : jni_->text(name));
    }
    return result;
  }

  // Motion and a button of mouse A, a wheel step of mouse B, then mouse B unplugged.
  void queueInput() {
    rawsim::postMouse(mouseA_, rawsim::relativeMotion(5, 0));
    rawsim::postMouse(mouseA_, rawsim::buttons(0x0001));
    rawsim::postMouse(mouseB_, rawsim::buttons(0x0400, 120));
    rawsim::unplug(mouseB_);
  }

  std::vector<std::string> pollAll() {
    std::vector<std::string> events;
    jobject event = jni_->newObject(FakeJniEnv::eventFields());
    for (int polls = 0; polls < 12; ++polls) {
      if (!Java_Herdpoint_PollEvent(env(), nullptr, event)) continue;
      events.push_back(std::to_string(*jni_->intField(event, "type")) + " " +
                       std::to_string(*jni_->intField(event, "device")) + " " +
                       std::to_string(*jni_->intField(event, "item")) + " " +
                       std::to_string(*jni_->intField(event, "value")));
    }
    return events;
  }

  // The calls of one entry point, after its set-up, in a clean run.
  std::vector<std::string> callsOf(const std::function<void()>& setUp, const std::function<void()>& run) {
    freshWorld();
    setUp();
    rawsim::clearCalls();
    run();
    std::vector<std::string> functions;
    for (const rawsim::Call& call : rawsim::calls()) functions.push_back(call.function);
    return functions;
  }

  // Runs the entry point once per injectable call with that call failing; check sees the
  // state right after. Returns the number of faults injected.
  int sweep(const char* entry, const std::function<void()>& setUp, const std::function<void()>& run,
            const std::function<void(const Fault&)>& check, bool quitting = false) {
    std::vector<std::string> calls = callsOf(setUp, run);
    EXPECT_FALSE(calls.empty());
    std::map<std::string, int> seen;
    int injected = 0;
    for (std::size_t k = 0; k < calls.size(); ++k) {
      Fault fault{calls[k], ++seen[calls[k]]};
      if (silentFunctions.count(fault.function) != 0) continue;
      SCOPED_TRACE(std::string(entry) + ", call " + std::to_string(k + 1) + " of " + std::to_string(calls.size()) +
                   " failing: " + describe(fault));
      freshWorld();
      setUp();
      rawsim::failCalls(fault.function, fault.nth - 1, 1);
      run();
      ++injected;
      check(fault);
      EXPECT_EQ(rawsim::criticalSectionHolds(), 0);
      for (const std::string& problem : rawsim::problems()) ADD_FAILURE() << problem;
      EXPECT_EQ(jni_->problems(), std::vector<std::string>{});

      // Quit releases all but what the platform refused to release.
      Java_Herdpoint_Quit(env(), nullptr);
      EXPECT_EQ(rawsim::leftovers(), leftByRefusal(fault, quitting));

      // A following normal run works.
      // A refused removal is made good by the next registration; the rest stays.
      std::string refused = leftByRefusal(fault, quitting);
      expectNormalRun(mouseBPresent(), fault.function == "RegisterRawInputDevices" ? "" : refused);
      if (::testing::Test::HasFailure()) break;
    }
    std::cout << "[ sweep    ] " << entry << ": " << injected << " injected faults\n";
    return injected;
  }

  bool mouseBPresent() {
    UINT size = 0;
    return GetRawInputDeviceInfoA(mouseB_, RIDI_DEVICEINFO, nullptr, &size) != static_cast<UINT>(-1);
  }

  void expectNormalRun(bool withMouseB, const std::string& refused) {
    if (refused.find("window class") != std::string::npos) {
      // The class the platform would not unregister (or the window it would not destroy)
      // stays registered, so no later Init can register it again.
      EXPECT_EQ(init(), 0);
      EXPECT_EQ(rawsim::leftovers(), refused);
      return;
    }
    std::vector<std::string> expectedNames = {"Mouse A"};
    if (withMouseB) expectedNames.push_back(defaultName);
    int count = static_cast<int>(expectedNames.size());
    EXPECT_EQ(init(), count);
    EXPECT_EQ(names(count), expectedNames);
    rawsim::postMouse(mouseA_, rawsim::relativeMotion(0, -3));
    EXPECT_EQ(pollAll(), std::vector<std::string>{"1 0 1 -3"});
    Java_Herdpoint_Quit(env(), nullptr);
    EXPECT_EQ(rawsim::leftovers(), refused);
  }

  std::vector<std::string> callsOfCleanRunEvents() {
    freshWorld();
    EXPECT_EQ(init(), 2);
    queueInput();
    return pollAll();
  }

  std::unique_ptr<FakeJniEnv> jni_;
  HANDLE mouseA_ = nullptr;
  HANDLE mouseB_ = nullptr;
  int result_ = 0;
  std::vector<std::string> events_;  // "type device item value"
};

TEST_F(PointerFaultSweep, InitWithEachPlatformCallFailing) {
  sweep(
      "Init", [] {}, [this] { result_ = init(); },
      [this](const Fault& fault) {
        const std::string& f = fault.function;
        // A failed count finds nothing; a failed read of the list is made again.
        bool listCount = f == "GetRawInputDeviceList" && fault.nth == 1;
        if (listCount || f == "RegisterClassExA" || f == "CreateWindowExA" ||
            f == "RegisterRawInputDevices") {
          EXPECT_EQ(result_, 0);
        }
        if (result_ > 0) {
          EXPECT_EQ(rawsim::windowCount(), 1);
          EXPECT_EQ(rawsim::windowClassCount(), 1);
          EXPECT_EQ(rawsim::criticalSectionCount(), 1);
          EXPECT_EQ(rawsim::rawInputRegistrationCount(), 1);
        } else {
          // A driver that found nothing holds nothing, and is not selected.
          EXPECT_EQ(rawsim::leftovers(), leftByRefusal(fault, false));
          EXPECT_EQ(Java_Herdpoint_DeviceName(env(), nullptr, 0), nullptr);
        }
        // A failed name query rejects that mouse; a failed description query, key or value
        // read leaves it the default name; no failure gives any other name.
        std::vector<std::string> got = names(result_);
        bool namingCall = f == "GetRawInputDeviceInfoA" || f == "RegOpenKeyExA" || f == "RegQueryValueExA";
        if (result_ > 0 && !namingCall) {
          EXPECT_EQ(got, (std::vector<std::string>{"Mouse A", defaultName}));
        }
        for (const std::string& name : got) EXPECT_TRUE(name == "Mouse A" || name == defaultName) << name;
        if (f != "GetRawInputDeviceInfoA" && !listCount && result_ > 0) {
          EXPECT_EQ(result_, 2);
        }
      });
}

TEST_F(PointerFaultSweep, QuitWithEachPlatformCallFailing) {
  sweep(
      "Quit", [this] { ASSERT_EQ(init(), 2); }, [this] { Java_Herdpoint_Quit(env(), nullptr); },
      [this](const Fault& fault) {
        // Quit always completes: the driver is no longer selected.
        EXPECT_EQ(Java_Herdpoint_DeviceName(env(), nullptr, 0), nullptr);
        EXPECT_EQ(rawsim::leftovers(), leftByRefusal(fault, true));
      },
      true);
}

TEST_F(PointerFaultSweep, PollEventWithEachPlatformCallFailing) {
  const std::vector<std::string> clean = {"1 0 0 5", "2 0 0 1", "3 1 0 1"};
  sweep(
      "PollEvent",
      [this] {
        ASSERT_EQ(init(), 2);
        queueInput();
      },
      [this] { events_ = pollAll(); },
      [&](const Fault& fault) {
        // Events may be lost with a packet that could not be read, never invented or
        // changed; the unplug of mouse B is reported once, perhaps before its events when
        // the pump failed; a failed device query in the probe reports mouse A unplugged.
        std::size_t at = 0;
        std::map<std::string, int> unplugs;
        for (const std::string& event : events_) {
          if (event[0] == '4') {
            ++unplugs[event];
            continue;
          }
          while (at < clean.size() && clean[at] != event) ++at;
          if (at == clean.size()) ADD_FAILURE() << "unexpected event " << event;
        }
        for (const auto& unplug : unplugs) {
          EXPECT_EQ(unplug.second, 1) << unplug.first;
          bool expected = unplug.first == "4 1 0 0" ||
                          (unplug.first == "4 0 0 0" && fault.function == "GetRawInputDeviceInfoA");
          EXPECT_TRUE(expected) << unplug.first;
        }
        EXPECT_EQ(rawsim::windowCount(), 1);
      });
  EXPECT_EQ(callsOfCleanRunEvents(), (std::vector<std::string>{"1 0 0 5", "2 0 0 1", "3 1 0 1", "4 1 0 0"}));
}

}  // namespace
