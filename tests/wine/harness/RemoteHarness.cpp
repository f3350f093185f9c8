// Drives one real handset DLL under Wine against the virtual Wii Remote that the program
// starting it has made (RemoteScript.h says what the remote holds and streams). Wine's own
// HID bus lists the remote's hidraw node; the DLL reaches it through SetupAPI, hid.dll and
// kernel32 as on Windows. Checks that need the remote's side are asked of that program on
// stdout and answered on stdin.
//
//   remote_harness <path of the DLL> <JNI class>
//
// Prints "gone <call> <ms>" for each call made after the remote was removed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Check.h"
#include "Elapsed.h"
#include "FakeJniEnv.h"
#include "HandsetExports.h"
#include "JniLibrary.h"
#include "RemoteScript.h"

namespace {

// Reports to read until the streamed state has come through: the set-up's answers come
// first; the remote streams one report every 10 ms.
constexpr int pollLimit = 300;

bool ask(const std::string& question) {
  std::printf("%s%s\n", remoteScript::askPrefix, question.c_str());
  std::fflush(stdout);
  char answer[64] = {};
  if (std::fgets(answer, sizeof(answer), stdin) == nullptr) return false;
  return std::strncmp(answer, "yes", 3) == 0;
}

class Session {
 public:
  Session(const HandsetExports& handset, JNIEnv* env) : h(handset), env(env) {}

  bool init(const char* when) {
    LARGE_INTEGER start = counterNow();
    bool ok = h.init(env, nullptr) == JNI_TRUE;
    std::printf("init %s took %.1f ms\n", when, millisecondsSince(start));
    check(ok, std::string("init() is true ") + when);
    return ok;
  }

  // Polls until the streamed buttons and the second dot have arrived.
  bool pollUntilStreamed() {
    for (int i = 0; i < pollLimit; ++i) {
      h.ir1x(env, nullptr);
      if (buttonsAsScripted() && h.ir2s(env, nullptr) == remoteScript::dots[1].size) return true;
    }
    check(false, "the streamed buttons and dots arrive within " + std::to_string(pollLimit) + " reports");
    return false;
  }

  void checkStreamedState() {
    const FloatMethod axes[3] = {h.x, h.y, h.z};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      float value = axes[i](env, nullptr);
      check(value == remoteScript::accelG[i], std::string(names[i]) + "() gives the calibrated " +
                                                  std::to_string(remoteScript::accelG[i]) + " g, got " +
                                                  std::to_string(value));
    }
    for (int i = 0; i < handsetButtonCount; ++i) {
      check((h.buttons[i](env, nullptr) == JNI_TRUE) == remoteScript::pressed[i],
            std::string(handsetButtonNames[i]) + "() is " + (remoteScript::pressed[i] ? "true" : "false"));
    }
    const remoteScript::Dot& one = remoteScript::dots[0];
    const remoteScript::Dot& two = remoteScript::dots[1];
    check(h.ir1x(env, nullptr) == static_cast<float>(one.x / 1024.0), "ir1x() is dot 1's X / 1024");
    check(h.ir1y(env, nullptr) == static_cast<float>(one.y / 768.0), "ir1y() is dot 1's Y / 768");
    check(h.ir1s(env, nullptr) == one.size, "ir1s() is dot 1's size");
    check(h.ir2x(env, nullptr) == static_cast<float>(two.x / 1024.0), "ir2x() is dot 2's X / 1024");
    check(h.ir2y(env, nullptr) == static_cast<float>(two.y / 768.0), "ir2y() is dot 2's Y / 768");
    check(h.ir2s(env, nullptr) == two.size, "ir2s() is dot 2's size");
  }

  void checkRumble() {
    check(h.vibrate(env, nullptr, JNI_TRUE) == JNI_TRUE, "vibrate(true) is true");
    check(ask("rumble on"), "the next report sets the rumble bit");
    check(h.vibrate(env, nullptr, JNI_FALSE) == JNI_TRUE, "vibrate(false) is true");
    check(ask("rumble off"), "the next report clears the rumble bit");
  }

  void checkDisconnectAndInitAgain() {
    check(ask("reporting"), "the remote streams report 0x33 with the camera on");
    check(h.disconnect(env, nullptr) == JNI_TRUE, "disconnect() is true");
    check(ask("stopped"), "after disconnect the remote is back at report 0x30 with the camera off");
    if (!init("again after disconnect")) return;
    check(ask("reporting"), "init again starts reporting anew");
    if (pollUntilStreamed()) checkStreamedState();
  }

  // With the remote gone every transfer fails at once: the getters keep the last values and
  // return, and so do vibrate and disconnect. The times are printed for the benchmark table.
  void checkGoneRemote() {
    if (!ask("remove")) {
      check(false, "the remote was removed");
      return;
    }
    const struct {
      const char* name;
      FloatMethod method;
      float expected;
    } getters[] = {{"x", h.x, remoteScript::accelG[0]},
                   {"y", h.y, remoteScript::accelG[1]},
                   {"z", h.z, remoteScript::accelG[2]},
                   {"ir1x", h.ir1x, static_cast<float>(remoteScript::dots[0].x / 1024.0)}};
    for (int round = 0; round < 3; ++round) {
      for (const auto& getter : getters) {
        LARGE_INTEGER start = counterNow();
        float value = getter.method(env, nullptr);
        std::printf("gone %s %.2f\n", getter.name, millisecondsSince(start));
        check(value == getter.expected, std::string(getter.name) + "() keeps the last value with the remote gone");
      }
    }
    LARGE_INTEGER start = counterNow();
    jboolean vibrated = h.vibrate(env, nullptr, JNI_TRUE);
    std::printf("gone vibrate %.2f\n", millisecondsSince(start));
    check(vibrated == JNI_FALSE, "vibrate(true) is false with the remote gone");
    start = counterNow();
    h.disconnect(env, nullptr);
    std::printf("gone disconnect %.2f\n", millisecondsSince(start));
    check(h.init(env, nullptr) == JNI_FALSE, "init() finds no remote once it is gone");
  }

 private:
  bool buttonsAsScripted() const {
    for (int i = 0; i < handsetButtonCount; ++i) {
      if ((h.buttons[i](env, nullptr) == JNI_TRUE) != remoteScript::pressed[i]) return false;
    }
    return true;
  }

  const HandsetExports& h;
  JNIEnv* env;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dll> <jni class>\n", argv[0]);
    return 2;
  }
  FakeJniEnv jni;
  {
    JniLibrary library(argv[1]);
    HandsetExports handset(library, argv[2]);
    if (library.loaded() && handset.complete()) {
      Session session(handset, jni.env());
      if (session.init("with the remote listed") && session.pollUntilStreamed()) {
        session.checkStreamedState();
        session.checkRumble();
        session.checkDisconnectAndInitAgain();
        session.checkGoneRemote();
      }
      LARGE_INTEGER start = counterNow();
      check(library.unload(), "FreeLibrary succeeds");
      std::printf("gone unload %.2f\n", millisecondsSince(start));
    }
  }
  for (const std::string& problem : jni.problems()) check(false, "JNI misuse: " + problem);
  return finish((std::string("remote harness ") + argv[2]).c_str());
}
