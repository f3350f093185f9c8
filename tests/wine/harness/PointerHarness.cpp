// Loads the real herdbridge DLL under Wine (in an X display) and calls its exports as a JVM
// would, through a FakeJniEnv with only the four permitted functions filled in.
//
//   pointer_harness <path of herdbridge.dll> <marker directory>
//   pointer_harness --hold-foreground <marker directory>
//
// With a foreground window of its own and the cursor clipped to it, the harness takes rounds
// of X input that its driver script sends with xdotool (see run-pointer-check.sh): one
// before and one after a Quit and a new Init, and one more while a second harness process
// (started with --hold-foreground) holds the foreground, which the capture's background
// registration must still receive. It checks what PollEvent delivers, the device names
// against Wine's registry and the capture window's lifetime.
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Check.h"
#include "FakeJniEnv.h"
#include "ForegroundWindow.h"
#include "Handshake.h"
#include "JniLibrary.h"
#include "MouseRegistry.h"
#include "PointerEvents.h"
#include "PointerExports.h"
#include "PointerUnload.h"

namespace {

constexpr const char* captureClass = "HerdpointRawInputCatcher";
constexpr const char* captureTitle = "HerdpointRawInputMsgWindow";

// Bounds of each round: how long the script may take for each of its steps, and how long
// the input may take to arrive once sent. A broken Wine fails the round instead of hanging.
constexpr DWORD scriptMilliseconds = 30000;
constexpr DWORD arrivalMilliseconds = 10000;
constexpr DWORD settleMilliseconds = 300;

// The rounds of input that run-pointer-check.sh sends, round by round.
const ExpectedInput roundInputs[] = {
    // mousemove_relative 10 5, mousemove_relative -7 3, click 1, click 3, click 2, click 4, click 5,
    // click 8, click 9 (X's back and forward buttons: the fourth and fifth)
    {3, 8,
     {{EventButton, 0, 1}, {EventButton, 0, 0}, {EventButton, 1, 1}, {EventButton, 1, 0},
      {EventButton, 2, 1}, {EventButton, 2, 0}, {EventScroll, 0, 1}, {EventScroll, 0, -1},
      {EventButton, 3, 1}, {EventButton, 3, 0}, {EventButton, 4, 1}, {EventButton, 4, 0}}},
    // mousemove_relative 4 -6, click 1
    {4, -6, {{EventButton, 0, 1}, {EventButton, 0, 0}}},
    // with another process in the foreground: mousemove_relative -5 2, mousemove_relative 3 -1
    // (no clicks: a click on the harness window would bring it back to the foreground)
    {-2, 1, {}},
};
constexpr int backgroundRound = 3;

// Where the foreground holder's window sits: beside the harness window, not over it.
constexpr int harnessWindowLeft = 0;
constexpr int holderWindowLeft = 400;
constexpr DWORD holdMilliseconds = 60000;

struct Harness {
  PointerExports& pointer;
  FakeJniEnv& jni;
  ForegroundWindow& window;
  const Handshake& handshake;
};

HWND findCaptureWindow() { return FindWindowExA(HWND_MESSAGE, nullptr, captureClass, captureTitle); }

bool captureClassRegistered() {
  WNDCLASSEXA info = {};
  info.cbSize = sizeof info;
  return GetClassInfoExA(GetModuleHandleA(nullptr), captureClass, &info) != 0;
}

void checkCapturing(const std::string& when) {
  HWND capture = findCaptureWindow();
  check(capture != nullptr, "the message-only capture window exists " + when);
  check(capture == nullptr || GetWindowThreadProcessId(capture, nullptr) == GetCurrentThreadId(),
        "the capture window belongs to the Init thread " + when);
  check(captureClassRegistered(), "the class HerdpointRawInputCatcher is registered " + when);
}

void checkReleased(const std::string& when) {
  check(FindWindowExA(HWND_MESSAGE, nullptr, captureClass, nullptr) == nullptr,
        "no message-only window of class HerdpointRawInputCatcher " + when);
  check(!captureClassRegistered(), "the class HerdpointRawInputCatcher is unregistered " + when);
}

void checkIdle(Harness& harness, const std::string& when) {
  JNIEnv* env = harness.jni.env();
  check(harness.pointer.deviceName(env, nullptr, 0) == nullptr, "DeviceName(0) is null " + when);
  jobject event = harness.jni.newObject(FakeJniEnv::eventFields());
  check(harness.pointer.pollEvent(env, nullptr, event) == JNI_FALSE, "PollEvent is false " + when);
}

void checkNames(Harness& harness, jint count, const std::vector<std::string>& registry, const std::string& when) {
  JNIEnv* env = harness.jni.env();
  for (jint index = 0; index < count && index < static_cast<jint>(registry.size()); ++index) {
    jstring name = harness.pointer.deviceName(env, nullptr, index);
    check(name != nullptr, "DeviceName(" + std::to_string(index) + ") is a string " + when);
    if (name != nullptr) {
      checkText(harness.jni.text(name), registry[index],
                "DeviceName(" + std::to_string(index) + ") is the registry's DeviceDesc " + when);
    }
  }
  check(harness.pointer.deviceName(env, nullptr, -1) == nullptr, "DeviceName(-1) is null " + when);
  check(harness.pointer.deviceName(env, nullptr, count) == nullptr,
        "DeviceName(" + std::to_string(count) + ") (the count) is null " + when);
}

// Polls PollEvent into `events`, keeping the harness window responsive, until `finished`
// says so or `bound` milliseconds have passed; true when `finished` did.
template <typename Finished>
bool pollUntil(Harness& harness, std::vector<PolledEvent>& events, DWORD bound, Finished finished) {
  DWORD start = GetTickCount();
  for (;;) {
    pollAvailable(harness.pointer, harness.jni, events);
    harness.window.pump();
    if (finished()) return true;
    if (GetTickCount() - start > bound) return false;
    Sleep(5);
  }
}

// One round of the handshake (Handshake.h): the events that arrive between "ready" and a
// short settle after the input has all arrived (or its bound has passed). What the round's
// set-up causes is discarded.
std::vector<PolledEvent> receiveRound(Harness& harness, int round, const ExpectedInput& expected) {
  const Handshake& handshake = harness.handshake;
  const std::string name = "round " + std::to_string(round);
  auto never = [] { return false; };

  std::vector<PolledEvent> discarded;
  check(handshake.askPrepare(round), name + ": the prepare marker is written");
  check(pollUntil(harness, discarded, scriptMilliseconds, [&] { return handshake.prepared(round); }),
        name + ": the driver script set the round up in time");
  pollUntil(harness, discarded, settleMilliseconds, never);
  if (!discarded.empty()) std::printf("%s: discarded %zu events before it\n", name.c_str(), discarded.size());

  std::vector<PolledEvent> events;
  check(handshake.signalReady(round), name + ": the ready marker is written");
  check(pollUntil(harness, events, scriptMilliseconds, [&] { return handshake.inputSent(round); }),
        name + ": the driver script sent its input in time");
  pollUntil(harness, events, arrivalMilliseconds, [&] { return holdsExpected(events, expected); });
  pollUntil(harness, events, settleMilliseconds, never);
  // The foreground holder of the background round stays until this round is received.
  if (round == backgroundRound) {
    check(!harness.window.isForeground(), name + ": another process holds the foreground");
  }
  handshake.signalReceived(round);
  return events;
}

void runRound(Harness& harness, int round) {
  const ExpectedInput& expected = roundInputs[round - 1];
  std::vector<PolledEvent> events = receiveRound(harness, round, expected);
  checkInput(events, expected, 0, "round " + std::to_string(round));
}

void runSession(Harness& harness, std::initializer_list<int> rounds, int mice, const std::vector<std::string>& registry,
                const std::string& when) {
  JNIEnv* env = harness.jni.env();
  jint count = harness.pointer.init(env, nullptr);
  check(count == mice, "Init " + when + " returns the number of mice, " + std::to_string(mice) + " (got " +
                           std::to_string(count) + ")");
  if (count <= 0) return;
  checkCapturing("after Init " + when);
  check(harness.pointer.init(env, nullptr) == -1, "a second Init " + when + " returns -1");
  checkCapturing("after the second Init " + when);
  checkNames(harness, count, registry, "after Init " + when);
  for (int round : rounds) runRound(harness, round);
  harness.pointer.quit(env, nullptr);
  checkReleased("after Quit " + when);
  checkIdle(harness, "after Quit " + when);
}

// What the test relies on about Wine: one mouse, its description stored as plain text, its
// raw-input name in the form current Windows gives it, with the \\?\ prefix.
void checkWineMice(int mice, const std::vector<std::string>& registry) {
  std::printf("raw-input mice: %d; registry descriptions:", mice);
  for (const std::string& description : registry) std::printf(" \"%s\"", description.c_str());
  std::printf("\n");
  for (const std::string& name : rawInputMouseNames()) {
    std::printf("raw-input mouse name: %s\n", name.c_str());
    check(name.compare(0, 4, "\\\\?\\") == 0, "the raw-input name begins with \\\\?\\: " + name);
  }
  check(mice >= 1, "Wine lists a raw-input mouse");
  check(static_cast<int>(registry.size()) == mice, "SetupAPI lists as many mouse interfaces as Raw Input mice");
  for (const std::string& description : registry) {
    check(!description.empty() && description[0] != '@', "Wine stores a plain DeviceDesc: \"" + description + "\"");
  }
}

// The second process of the background round: takes the foreground without moving the
// cursor, says so with the marker "holder-ready", and keeps it until the marker "release"
// appears.
int holdForeground(const Handshake& handshake) {
  ForegroundWindow window(holderWindowLeft, ForegroundWindow::LeaveCursor);
  if (!window.ready() || !handshake.create("holder-ready")) return 1;
  DWORD start = GetTickCount();
  while (!handshake.exists("release") && GetTickCount() - start < holdMilliseconds) {
    window.pump();
    Sleep(10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <herdbridge.dll> <marker directory>\n"
                         "       %s --hold-foreground <marker directory>\n", argv[0], argv[0]);
    return 2;
  }
  if (std::string(argv[1]) == "--hold-foreground") return holdForeground(Handshake(argv[2]));
  JniLibrary library(argv[1]);
  PointerExports pointer(library);
  if (!library.loaded() || !pointer.complete()) return finish("pointer harness");

  FakeJniEnv jni;
  ForegroundWindow window(harnessWindowLeft, ForegroundWindow::ClipCursorToWindow);
  Handshake handshake(argv[2]);
  Harness harness{pointer, jni, window, handshake};
  check(window.ready(), "the harness window is in the foreground with the cursor clipped to it");

  const int mice = rawInputMouseCount();
  const std::vector<std::string> registry = registryMouseDescriptions();
  checkWineMice(mice, registry);

  checkIdle(harness, "before any Init");
  pointer.quit(jni.env(), nullptr);
  checkReleased("after a Quit without Init");
  runSession(harness, {1}, mice, registry, "(first)");
  pointer.quit(jni.env(), nullptr);
  checkIdle(harness, "after a second Quit");
  runSession(harness, {2, backgroundRound}, mice, registry, "after Quit");

  for (const std::string& problem : jni.problems()) check(false, "JNI misuse: " + problem);
  check(library.unload(), "FreeLibrary succeeds");
  checkUnloadWithoutQuit(argv[1], mice);
  return finish("pointer harness");
}
