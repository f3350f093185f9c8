// The capture window, its class and the raw-input registration: what init sets up, what quit
// and every failing init leave behind (nothing).
#include "RawInputDriver.h"
#include "RawInputFixture.h"

using namespace rawinput;

namespace {

using RawInputCapture = RawInputTest;

TEST_F(RawInputCapture, InitCreatesAMessageOnlyWindowRegisteredForMice) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);

  ASSERT_EQ(rawsim::windowClasses().size(), 1u);
  const WNDCLASSEXA windowClass = rawsim::windowClasses()[0];
  EXPECT_EQ(windowClass.cbSize, sizeof(WNDCLASSEXA));
  EXPECT_EQ(windowClass.style, 0u);
  EXPECT_NE(windowClass.lpfnWndProc, nullptr);
  EXPECT_EQ(windowClass.cbClsExtra, 0);
  EXPECT_EQ(windowClass.cbWndExtra, 0);
  EXPECT_EQ(windowClass.hInstance, rawsim::moduleInstance());
  EXPECT_EQ(windowClass.hIcon, nullptr);
  EXPECT_EQ(windowClass.hCursor, nullptr);
  EXPECT_EQ(windowClass.hbrBackground, nullptr);
  EXPECT_EQ(windowClass.lpszMenuName, nullptr);
  EXPECT_STREQ(windowClass.lpszClassName, "HerdpointRawInputCatcher");
  EXPECT_EQ(windowClass.hIconSm, nullptr);

  ASSERT_EQ(rawsim::windows().size(), 1u);
  const rawsim::WindowRecord window = rawsim::windows()[0];
  EXPECT_EQ(window.className, "HerdpointRawInputCatcher");
  EXPECT_EQ(window.title, "HerdpointRawInputMsgWindow");
  EXPECT_EQ(window.exStyle, 0u);
  EXPECT_EQ(window.style, 0x00CF0000u);
  for (int position : {window.x, window.y, window.width, window.height}) {
    EXPECT_EQ(static_cast<unsigned>(position), 0x80000000u);
  }
  EXPECT_EQ(window.parent, HWND_MESSAGE);
  EXPECT_EQ(window.menu, nullptr);
  EXPECT_EQ(window.instance, rawsim::moduleInstance());
  EXPECT_EQ(window.param, nullptr);

  ASSERT_EQ(rawsim::rawInputRegistrations().size(), 1u);
  const RAWINPUTDEVICE registration = rawsim::rawInputRegistrations()[0];
  EXPECT_EQ(registration.usUsagePage, 1);
  EXPECT_EQ(registration.usUsage, 2);
  EXPECT_EQ(registration.dwFlags, static_cast<DWORD>(RIDEV_INPUTSINK));
  EXPECT_NE(registration.hwndTarget, nullptr);
  EXPECT_EQ(rawsim::criticalSectionCount(), 1);
}

TEST_F(RawInputCapture, TheLockIsInitialisedOnlyOnceTheWindowExists) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);

  std::vector<std::string> order;
  for (const rawsim::Call& call : rawsim::calls()) {
    // The instance query, not the look for herdinput's session by its module name.
    if (call.function == "GetModuleHandleA" && !call.text.empty()) continue;
    for (const char* step : {"GetModuleHandleA", "RegisterClassExA", "CreateWindowExA",
                             "InitializeCriticalSection", "RegisterRawInputDevices"}) {
      if (call.function == step) order.push_back(step);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"GetModuleHandleA", "RegisterClassExA",
                                             "CreateWindowExA", "InitializeCriticalSection",
                                             "RegisterRawInputDevices"}));
}

TEST_F(RawInputCapture, QuitRemovesTheRegistrationThenTheWindowThenTheClass) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::clearCalls();

  pointerQuit();
  EXPECT_EQ(rawsim::leftovers(), "");
  std::vector<std::string> order;
  for (const rawsim::Call& call : rawsim::calls()) {
    for (const char* step : {"RegisterRawInputDevices", "DestroyWindow", "UnregisterClassA",
                             "DeleteCriticalSection"}) {
      if (call.function == step) order.push_back(step);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"RegisterRawInputDevices", "DestroyWindow",
                                             "UnregisterClassA", "DeleteCriticalSection"}));
  const rawsim::Call& removal = rawsim::calls().front();
  EXPECT_EQ(removal.function, "RegisterRawInputDevices");
  EXPECT_EQ(removal.command, static_cast<UINT>(RIDEV_REMOVE));
  EXPECT_EQ(removal.handle, nullptr);
}

TEST_F(RawInputCapture, QuitCompletesWhenTheRemovalFails) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::failCalls("RegisterRawInputDevices");

  pointerQuit();
  EXPECT_EQ(rawsim::windowCount(), 0);
  EXPECT_EQ(rawsim::windowClassCount(), 0);
  EXPECT_EQ(rawsim::criticalSectionCount(), 0);
  // The simulated registration outlives its window, as it would on Windows.
  rawsim::reset();
}

TEST_F(RawInputCapture, PacketsPendingAtQuitAreNeverDelivered) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(1, 1));

  pointerQuit();
  EXPECT_EQ(rawsim::pendingMessageCount(), 0);
  ASSERT_EQ(pointerInit(), 1);
  EXPECT_TRUE(drain().empty());
}

// Each step of the capture set-up failing: init finds nothing and holds nothing.
class FailingSetUp : public RawInputTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingSetUp, LeavesNothingBehind) {
  addMice(2);
  rawsim::failCalls(GetParam());

  EXPECT_EQ(pointerInit(), 0);
  EXPECT_EQ(rawsim::leftovers(), "");
  EXPECT_EQ(pointerDeviceName(0), nullptr);
  PointerEvent event;
  EXPECT_FALSE(pointerPollEvent(event));

  rawsim::failCalls(GetParam(), 0, 0);
  EXPECT_EQ(pointerInit(), 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSetUp,
                         ::testing::Values("GetModuleHandleA", "RegisterClassExA",
                                           "CreateWindowExA", "RegisterRawInputDevices"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST_F(RawInputCapture, AClassRegisteredByOthersFailsInitAndIsLeftAlone) {
  addMice(1);
  WNDCLASSEXA foreign = {};
  foreign.cbSize = sizeof foreign;
  foreign.lpfnWndProc = DefWindowProcA;
  foreign.hInstance = rawsim::moduleInstance();
  foreign.lpszClassName = "HerdpointRawInputCatcher";
  ASSERT_NE(RegisterClassExA(&foreign), 0);

  EXPECT_EQ(pointerInit(), 0);
  EXPECT_EQ(rawsim::windowClassCount(), 1);
  EXPECT_EQ(rawsim::callCount("UnregisterClassA"), 0);
  UnregisterClassA("HerdpointRawInputCatcher", rawsim::moduleInstance());
}

TEST_F(RawInputCapture, TheWindowProcedureLeavesOtherMessagesToTheDefault) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  // Creation goes through the procedure: WM_NCCREATE must reach DefWindowProcA, or the
  // window would not have been created.
  int defaults = 0;
  for (const rawsim::Call& call : rawsim::calls()) {
    if (call.function == "DefWindowProcA" && call.command == WM_NCCREATE) ++defaults;
  }
  EXPECT_EQ(defaults, 1);
}

// An unload without Quit runs under the loader lock: it deletes the ring's lock, a kernel32
// object, and calls nothing of user32, so the window, its class and the registration stay.
TEST_F(RawInputCapture, AnUnloadWithoutQuitDeletesOnlyTheLock) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::clearCalls();

  releaseAtUnload();
  std::vector<std::string> called;
  for (const rawsim::Call& call : rawsim::calls()) called.push_back(call.function);
  EXPECT_EQ(called, std::vector<std::string>{"DeleteCriticalSection"});
  EXPECT_EQ(rawsim::criticalSectionCount(), 0);
  EXPECT_EQ(rawsim::windowCount(), 1);
  EXPECT_EQ(rawsim::windowClassCount(), 1);
  EXPECT_EQ(rawsim::rawInputRegistrationCount(), 1);
  // A Quit after it (which a real unload never sees) releases the rest and leaves the
  // deleted lock alone.
  pointerQuit();
}

TEST_F(RawInputCapture, AnUnloadWithoutInitCallsNothing) {
  releaseAtUnload();
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  pointerQuit();
  rawsim::clearCalls();
  releaseAtUnload();
  EXPECT_TRUE(rawsim::calls().empty());
}

}  // namespace
