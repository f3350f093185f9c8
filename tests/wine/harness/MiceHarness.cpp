// Loads the real herdinput DLL under Wine (in an X display) and calls its exports as the JVM
// does for herd.input.NativeMice, through a FakeJniEnv.
//
//   mice_harness <path of herdinput.dll> <path of herdbridge.dll> <marker directory>
//
// With a foreground window of its own and the cursor clipped to it, the harness takes one
// round of X input that run-mice-check.sh sends with xdotool and checks the records the
// capture thread delivered: motion summed per axis, each button pressed and released, the
// wheel, and the horizontal wheel (buttons 6 and 7) as far as Wine maps it. It prints what
// Wine shows of the mice (names, paths), of the header layout and of device notifications,
// and checks that a waiting collection ends at once on wake and that stop leaves no window.
// Then a game's raw mouse motion (the harness's own window, registered GLFW's way) takes the
// process's one mouse registration and gives it up: the session reports the loss and takes
// the registration back after the removal. Last herdbridge beside the session: its Init joins
// the session's capture (the registration stays the session's), both get a second round of
// input, its Quit leaves the session its input, and once the session stops herdbridge
// registers its own window at its next poll.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "FakeJniEnv.h"
#include "ForegroundWindow.h"
#include "Handshake.h"
#include "JniLibrary.h"
#include "PointerEvents.h"
#include "PointerExports.h"
#include "ThreadNames.h"

namespace {

const char nativeMice[] = "herd_input_NativeMice";
constexpr uint32_t recordSize = 56;
constexpr DWORD scriptMilliseconds = 30000;
constexpr DWORD settleMilliseconds = 1500;

using Start = jboolean(JNICALL*)(JNIEnv*, jclass);
using Collect = jint(JNICALL*)(JNIEnv*, jclass, jobject, jlong);
using Plain = void(JNICALL*)(JNIEnv*, jclass);
using Text = jstring(JNICALL*)(JNIEnv*, jclass, jint);

template <typename T>
T field(const unsigned char* record, uint32_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

struct Totals {
  int added = 0, removed = 0, packets = 0;
  long dx = 0, dy = 0;
  int wheelUp = 0, wheelDown = 0, right = 0, left = 0;
  int captureLost = 0, captureHeld = 0;
  int presses[5] = {}, releases[5] = {};
};

struct Session {
  Start start;
  Collect collect;
  Plain wake, stop;
  Text name, path;
};

FakeJniEnv jni;
std::vector<unsigned char> storage(recordSize * 1024);
jobject buffer;
Session session;

void tally(int count, Totals& totals) {
  for (int i = 0; i < count; ++i) {
    const unsigned char* r = storage.data() + i * recordSize;
    int32_t kind = field<int32_t>(r, 0);
    int32_t mouse = field<int32_t>(r, 4);
    if (kind == 1) {
      ++totals.added;
      jstring name = session.name(jni.env(), nullptr, mouse);
      jstring path = session.path(jni.env(), nullptr, mouse);
      std::printf("mouse %d added: name \"%s\", path \"%s\", vendor %04x product %04x, bus %d\n", mouse,
                  name != nullptr ? jni.text(name).c_str() : "(null)", path != nullptr ? jni.text(path).c_str() : "(null)",
                  field<int32_t>(r, 20), field<int32_t>(r, 24), field<int32_t>(r, 16));
    } else if (kind == 2) {
      ++totals.removed;
      std::printf("mouse %d removed\n", mouse);
    } else if (kind == 4) {
      (field<int32_t>(r, 16) != 0 ? totals.captureHeld : totals.captureLost) += 1;
    } else if (kind == 3) {
      ++totals.packets;
      totals.dx += field<int32_t>(r, 16);
      totals.dy += field<int32_t>(r, 20);
      int32_t wheel = field<int32_t>(r, 24), horizontal = field<int32_t>(r, 28);
      if (wheel > 0) totals.wheelUp += wheel;
      if (wheel < 0) totals.wheelDown -= wheel;
      if (horizontal > 0) totals.right += horizontal;
      if (horizontal < 0) totals.left -= horizontal;
      uint32_t buttons = field<uint32_t>(r, 32), changed = field<uint32_t>(r, 36);
      for (int b = 0; b < 5; ++b) {
        if (!(changed & (1u << b))) continue;
        (buttons & (1u << b) ? totals.presses : totals.releases)[b] += 1;
      }
    }
  }
}

// Collects for the given time, pumping the foreground window between collections.
void collectFor(DWORD milliseconds, ForegroundWindow& window, Totals& totals) {
  DWORD begin = GetTickCount();
  while (GetTickCount() - begin < milliseconds) {
    window.pump();
    int count = session.collect(jni.env(), nullptr, buffer, 50 * 1000000LL);
    check(count >= 0, "collect runs while the session does");
    if (count > 0) tally(count, totals);
  }
}

bool waitFor(const Handshake& handshake, int round, ForegroundWindow& window) {
  DWORD begin = GetTickCount();
  while (!handshake.inputSent(round)) {
    if (GetTickCount() - begin > scriptMilliseconds) return false;
    window.pump();
    Sleep(20);
  }
  return true;
}

HWND sessionWindow() { return FindWindowExA(HWND_MESSAGE, nullptr, "HerdinputRawInputCatcher", nullptr); }

HWND mouseTarget() {
  RAWINPUTDEVICE table[16];
  UINT count = 16;
  UINT got = GetRegisteredRawInputDevices(table, &count, sizeof table[0]);
  for (UINT i = 0; got != static_cast<UINT>(-1) && i < got; ++i) {
    if (table[i].usUsagePage == 1 && table[i].usUsage == 2) return table[i].hwndTarget;
  }
  return nullptr;
}

// Another party takes the registration, then gives it up: the session reports the loss once,
// leaves the registration to it, and takes it back once it is removed.
void checkTakenAndGivenBack(const char* who, void (*take)(), void (*giveUp)(), ForegroundWindow& window) {
  take();
  Totals taken;
  collectFor(1000, window, taken);
  check(taken.captureLost == 1 && taken.captureHeld == 0, std::string(who) + ": the loss is reported once");
  check(mouseTarget() != sessionWindow(), std::string(who) + ": the session leaves the registration to it");
  giveUp();
  Totals back;
  collectFor(1000, window, back);
  check(back.captureHeld == 1 && back.captureLost == 0, std::string(who) + " gave up: the session has it again");
  check(mouseTarget() == sessionWindow(), std::string(who) + " gave up: the registration is the session's");
}

void registerForGame() {
  RAWINPUTDEVICE mice = {1, 2, 0, GetForegroundWindow()};
  check(RegisterRawInputDevices(&mice, 1, sizeof mice) == TRUE, "the game registers raw mouse motion");
}

void removeForGame() {
  RAWINPUTDEVICE mice = {1, 2, RIDEV_REMOVE, nullptr};
  check(RegisterRawInputDevices(&mice, 1, sizeof mice) == TRUE, "the game removes raw mouse motion");
}

HWND bridgeWindow() { return FindWindowExA(HWND_MESSAGE, nullptr, "HerdpointRawInputCatcher", nullptr); }

// Collects the session's records and polls herdbridge until the script's round has come and
// settled.
void collectBoth(const PointerExports& bridge, ForegroundWindow& window, Totals& totals,
                 std::vector<PolledEvent>& events) {
  DWORD begin = GetTickCount();
  while (GetTickCount() - begin < settleMilliseconds) {
    collectFor(50, window, totals);
    pollAvailable(bridge, jni, events);
  }
}

void checkSharedWithHerdbridge(const PointerExports& bridge, const Handshake& handshake, ForegroundWindow& window) {
  check(bridge.init(jni.env(), nullptr) >= 1, "Herdpoint.Init finds the mouse beside the session");
  check(mouseTarget() == sessionWindow(), "herdbridge joins the session: the registration stays the session's");
  handshake.askPrepare(2);
  handshake.signalReady(2);
  Totals shared;
  std::vector<PolledEvent> events;
  check(waitFor(handshake, 2, window), "the script sent its second round");
  collectBoth(bridge, window, shared, events);
  handshake.signalReceived(2);
  long bridgeMotion = 0;
  int bridgePresses = 0, bridgeReleases = 0;
  for (const PolledEvent& event : events) {
    if (event.type == EventRelMotion && event.item == 0) bridgeMotion += event.value;
    if (event.type == EventButton && event.item == 0) (event.value ? bridgePresses : bridgeReleases) += 1;
  }
  std::printf("shared round: the session %d packets, motion %ld; herdbridge %zu events, motion %ld\n", shared.packets,
              shared.dx, events.size(), bridgeMotion);
  check(shared.dx == 4 && shared.presses[0] == 1 && shared.releases[0] == 1, "the session gets the round");
  check(bridgeMotion == 4 && bridgePresses == 1 && bridgeReleases == 1, "herdbridge gets the same round");
  check(shared.captureLost == 0, "the session lost nothing");

  bridge.quit(jni.env(), nullptr);
  check(mouseTarget() == sessionWindow(), "Herdpoint.Quit leaves the session its registration");
  Totals after;
  collectFor(600, window, after);
  check(after.captureLost == 0 && after.captureHeld == 0, "and its input: no capture change");

  check(bridge.init(jni.env(), nullptr) >= 1, "Herdpoint.Init joins again");
}

// The session has stopped: herdbridge's next poll registers its own window.
void checkHerdbridgeOnItsOwn(const PointerExports& bridge) {
  std::vector<PolledEvent> events;
  pollAvailable(bridge, jni, events);
  check(bridgeWindow() != nullptr && mouseTarget() == bridgeWindow(),
        "after the session's stop herdbridge registers its own window at its next poll");
  bridge.quit(jni.env(), nullptr);
  check(mouseTarget() == nullptr, "and its Quit removes it");
}

DWORD WINAPI waitingCollect(void* result) {
  *static_cast<jint*>(result) = session.collect(jni.env(), nullptr, buffer, -1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mice_harness <herdinput.dll> <herdbridge.dll> <marker directory>\n");
    return 2;
  }
  Handshake handshake(argv[3]);
  JniLibrary library(argv[1]);
  check(library.loaded(), "herdinput loads");
  if (!library.loaded()) return finish("mice_harness");
  session.start = library.method<Start>(nativeMice, "start", 8);
  session.collect = library.method<Collect>(nativeMice, "collect", 20);
  session.wake = library.method<Plain>(nativeMice, "wake", 8);
  session.stop = library.method<Plain>(nativeMice, "stop", 8);
  session.name = library.method<Text>(nativeMice, "name", 12);
  session.path = library.method<Text>(nativeMice, "path", 12);
  if (!session.start || !session.collect || !session.wake || !session.stop || !session.name || !session.path) {
    return finish("mice_harness");
  }
  buffer = jni.newDirectBuffer(storage.data(), static_cast<jlong>(storage.size()));
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  std::printf("%d-bit process, IsWow64Process %s\n", static_cast<int>(sizeof(void*) * 8), wow64 ? "TRUE" : "FALSE");

  ForegroundWindow window(0, ForegroundWindow::ClipCursorToWindow);
  check(window.ready(), "the harness window holds the foreground with the cursor clipped");

  check(session.start(jni.env(), nullptr) == JNI_TRUE, "start");
  check(session.start(jni.env(), nullptr) == JNI_FALSE, "a second start while one runs is refused");
  check(threadNamed("herd-mice"), "the capture thread is named herd-mice");
  check(FindWindowExA(HWND_MESSAGE, nullptr, "HerdinputRawInputCatcher", nullptr) != nullptr,
        "the capture window exists");

  Totals before;
  collectFor(300, window, before);
  check(before.added >= 1, "the mice present are reported added");

  handshake.askPrepare(1);
  handshake.signalReady(1);
  Totals round;
  check(waitFor(handshake, 1, window), "the script sent its input");
  collectFor(settleMilliseconds, window, round);
  handshake.signalReceived(1);

  std::printf("round: %d packets, motion %ld %ld, wheel up %d down %d, horizontal right %d left %d, "
              "added %d removed %d\n", round.packets, round.dx, round.dy, round.wheelUp, round.wheelDown, round.right,
              round.left, round.added, round.removed);
  check(round.dx == 3 && round.dy == 8, "motion sums to 3, 8");
  const char* buttonNames[] = {"left", "right", "middle", "fourth", "fifth"};
  for (int b = 0; b < 5; ++b) {
    check(round.presses[b] == 1 && round.releases[b] == 1,
          std::string("the ") + buttonNames[b] + " button pressed and released once");
  }
  check(round.wheelUp == 1 && round.wheelDown == 1, "one wheel step up and one down");
  // Wine 8 maps X buttons 6 and 7 to RI_MOUSE_HWHEEL, one notch (120) each.
  check(round.right == 1 && round.left == 1, "one horizontal step each way (X buttons 6 and 7)");
  // Wine 8 lists its one mouse and posts no WM_INPUT_DEVICE_CHANGE for it.
  check(before.added == 1 && round.added == 0 && round.removed == 0, "one mouse, and no device change");

  // A collection that waits for ever ends at once on wake.
  jint waited = -2;
  HANDLE waiter = CreateThread(nullptr, 0, waitingCollect, &waited, 0, nullptr);
  Sleep(200);
  session.wake(jni.env(), nullptr);
  check(WaitForSingleObject(waiter, 2000) == WAIT_OBJECT_0, "wake ends a waiting collection");
  CloseHandle(waiter);
  check(waited == 0, "a woken collection returns 0 records");

  checkTakenAndGivenBack("a game's raw mouse motion", registerForGame, removeForGame, window);
  JniLibrary bridgeLibrary(argv[2]);
  PointerExports bridge(bridgeLibrary);
  check(bridgeLibrary.loaded() && bridge.complete(), "herdbridge loads beside herdinput");
  if (bridge.complete()) checkSharedWithHerdbridge(bridge, handshake, window);

  session.stop(jni.env(), nullptr);
  if (bridge.complete()) checkHerdbridgeOnItsOwn(bridge);
  check(session.collect(jni.env(), nullptr, buffer, 0) == -1, "no collection after stop");
  check(FindWindowExA(HWND_MESSAGE, nullptr, "HerdinputRawInputCatcher", nullptr) == nullptr,
        "stop leaves no capture window");
  check(session.start(jni.env(), nullptr) == JNI_TRUE, "a new session starts after stop");
  session.stop(jni.env(), nullptr);
  for (const std::string& problem : jni.problems()) check(false, problem);
  return finish("mice_harness");
}
