// Loads one real handset DLL under Wine and calls its exports as a JVM would.
//
//   handset_harness <path of the DLL> <JNI class, e.g. gesture_Handset>
//
// Wine's HID bus lists devices, none of them a Wii Remote. The checks: the values before
// any init, init and connect failing at once, the same neutral state afterwards, and
// unloading and loading the library again. The JNI environment passed is a FakeJniEnv, and
// the handset libraries must not call any of its functions.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Check.h"
#include "Elapsed.h"
#include "FakeJniEnv.h"
#include "HandsetExports.h"
#include "HidInterfaces.h"
#include "JniLibrary.h"

namespace {

// What "at once" means for a search that finds no remote: no 50 ms read timeouts, no
// memory read waiting for replies.
constexpr double immediateMilliseconds = 500.0;

void checkWineHidBusHasNoRemote() {
  std::vector<std::string> paths = presentHidInterfacePaths();
  check(!paths.empty(), "Wine lists at least one HID interface (the search has something to walk)");
  for (const std::string& path : paths) {
    check(!isWiiRemotePath(path), "no Wii Remote on Wine's HID bus: " + path);
  }
}

// The neutral values: what the getters give before any init, and after an init that found
// no remote (reset cleared everything, no report was ever decoded).
void checkNeutralValues(const HandsetExports& handset, JNIEnv* env, const std::string& when) {
  for (int i = 0; i < handsetButtonCount; ++i) {
    check(handset.buttons[i](env, nullptr) == JNI_FALSE,
          std::string(handsetButtonNames[i]) + "() is false " + when);
  }
  const struct {
    const char* name;
    FloatMethod method;
  } axes[] = {{"x", handset.x}, {"y", handset.y}, {"z", handset.z}};
  for (const auto& axis : axes) {
    check(std::isnan(axis.method(env, nullptr)), std::string(axis.name) + "() is NaN " + when);
  }
  const struct {
    const char* name;
    FloatMethod method;
  } dots[] = {{"ir1x", handset.ir1x}, {"ir1y", handset.ir1y}, {"ir2x", handset.ir2x}, {"ir2y", handset.ir2y}};
  for (const auto& dot : dots) {
    float value = dot.method(env, nullptr);
    check(value == 0.0f && !std::signbit(value), std::string(dot.name) + "() is 0.0 " + when);
  }
  check(handset.ir1s(env, nullptr) == 0, "ir1s() is 0 " + when);
  check(handset.ir2s(env, nullptr) == 0, "ir2s() is 0 " + when);
}

// With no link, disconnect has nothing to close, and each rumble change fails to be sent
// while a repeat of the stored value succeeds without I/O.
void checkClosedControls(const HandsetExports& handset, JNIEnv* env, const std::string& when) {
  check(handset.disconnect(env, nullptr) == JNI_FALSE, "disconnect() is false " + when);
  const struct {
    jboolean on;
    jboolean expected;
    const char* what;
  } rumbleSteps[] = {
      {JNI_TRUE, JNI_FALSE, "vibrate(true) is false: the change cannot be written"},
      {JNI_TRUE, JNI_TRUE, "a second vibrate(true) is true: nothing to send"},
      {JNI_FALSE, JNI_FALSE, "vibrate(false) is false: the change cannot be written"},
      {JNI_FALSE, JNI_TRUE, "a second vibrate(false) is true: nothing to send"},
  };
  for (const auto& step : rumbleSteps) {
    check(handset.vibrate(env, nullptr, step.on) == step.expected, std::string(step.what) + " " + when);
  }
}

void checkFailsAtOnce(BooleanMethod start, JNIEnv* env, const std::string& name) {
  LARGE_INTEGER begin = counterNow();
  jboolean result = start(env, nullptr);
  double elapsed = millisecondsSince(begin);
  std::printf("%s() took %.1f ms\n", name.c_str(), elapsed);
  check(result == JNI_FALSE, name + "() is false with no Wii Remote");
  check(elapsed < immediateMilliseconds, name + "() returns at once (" + std::to_string(elapsed) + " ms)");
}

void checkNoJniUse(const FakeJniEnv& jni) {
  for (const char* function : {"GetObjectClass", "GetFieldID", "SetIntField", "NewStringUTF"}) {
    check(jni.calls(function) == 0, std::string("the library never calls ") + function);
  }
  for (const std::string& problem : jni.problems()) check(false, "JNI misuse: " + problem);
}

void runFirstLoad(const std::string& path, const std::string& cls, JNIEnv* env) {
  JniLibrary library(path);
  HandsetExports handset(library, cls);
  if (!library.loaded() || !handset.complete()) return;

  checkNeutralValues(handset, env, "before any init");
  checkClosedControls(handset, env, "before any init");

  checkFailsAtOnce(handset.init, env, "init");
  checkNeutralValues(handset, env, "after the failed init");
  checkClosedControls(handset, env, "after the failed init");

  checkFailsAtOnce(handset.connect, env, "connect");
  checkNeutralValues(handset, env, "after the failed connect");
  check(handset.disconnect(env, nullptr) == JNI_FALSE, "disconnect() is false after the failed connect");

  check(library.unload(), "FreeLibrary succeeds");
  check(GetModuleHandleA(path.c_str()) == nullptr, "the library is gone from the process after FreeLibrary");
}

// A second load constructs the device object anew: rumble starts off again.
void runSecondLoad(const std::string& path, const std::string& cls, JNIEnv* env) {
  JniLibrary library(path);
  HandsetExports handset(library, cls);
  if (!library.loaded() || !handset.complete()) return;
  checkNeutralValues(handset, env, "after loading again");
  check(handset.vibrate(env, nullptr, JNI_TRUE) == JNI_FALSE,
        "vibrate(true) is false after loading again: the rumble flag starts off");
  checkFailsAtOnce(handset.init, env, "init after loading again");
  check(library.unload(), "FreeLibrary succeeds after loading again");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dll> <jni class>\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const std::string cls = argv[2];
  FakeJniEnv jni;

  checkWineHidBusHasNoRemote();
  runFirstLoad(path, cls, jni.env());
  runSecondLoad(path, cls, jni.env());
  checkNoJniUse(jni);
  return finish(("handset harness " + cls).c_str());
}
