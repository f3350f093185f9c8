// Drives the real herdinput DLL's remotes' core under Wine against the virtual remotes that the
// program starting it has made: Wine's own HID bus lists their hidraw nodes; the core reaches
// them through SetupAPI, hid.dll and kernel32 as on Windows. Lists them, opens each (each with
// a reading thread of its own, named as asked), takes each one's records in order until its whole record has
// come in the mode without an extension, lights and rumbles them, closes them (the mailbox
// then says Gone), and watches for changes once. Then it says it waits for a remote to
// arrive, and the program that started it plugs one in: what the watch and the listing show
// is printed, and a remote that is listed must take whole records. Wine 8.0 in the machine
// lists none (see docs/windows.md), which is printed as observed, not failed.
//
//   remotes_core_harness <path of herdinput.dll> <remotes expected>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Check.h"
#include "Elapsed.h"
#include "FakeJniEnv.h"
#include "JniLibrary.h"
#include "RemoteRecord.h"
#include "ThreadNames.h"

namespace {

constexpr char nativeClass[] = "herd_input_NativeRemotes";
constexpr int readLimit = 300;  // reports; each remote streams one every 10 ms
constexpr jlong readNanos = 200000000;
// The core lists the devices once a second to see arrivals: five listings.
constexpr jlong arrivalWaitNanos = 5000000000LL;
// Wine's HID bus adds the devices it finds one by one once its server has started, and on a
// loaded machine a first listing came before the second remote was on it. The remotes were
// made before Wine started, so the listing is given this long to show them all.
constexpr double busSettleMs = 10000;
constexpr char waitingLine[] = "waiting for a remote to arrive";

using ListFunction = jobjectArray(JNICALL*)(JNIEnv*, jclass);
using OpenFunction = jlong(JNICALL*)(JNIEnv*, jclass, jstring, jstring);
using LatestFunction = jint(JNICALL*)(JNIEnv*, jclass, jlong, jobject, jlong, jlong);
using TakeFunction = jint(JNICALL*)(JNIEnv*, jclass, jlong, jobject, jlong, jlong);
using SetFunction = jboolean(JNICALL*)(JNIEnv*, jclass, jlong, jint);
using SetRumbleFunction = jboolean(JNICALL*)(JNIEnv*, jclass, jlong, jboolean);
using HandleFunction = void(JNICALL*)(JNIEnv*, jclass, jlong);
using StartFunction = jlong(JNICALL*)(JNIEnv*, jclass);
using WatchFunction = jint(JNICALL*)(JNIEnv*, jclass, jlong, jlong);

struct Core {
  explicit Core(JniLibrary& library)
      : list(library.method<ListFunction>(nativeClass, "list", 8)),
        open(library.method<OpenFunction>(nativeClass, "open", 16)),
        latest(library.method<LatestFunction>(nativeClass, "latest", 36)),
        take(library.method<TakeFunction>(nativeClass, "take", 36)),
        setLeds(library.method<SetFunction>(nativeClass, "setLeds", 20)),
        setRumble(library.method<SetRumbleFunction>(nativeClass, "setRumble", 20)),
        close(library.method<HandleFunction>(nativeClass, "close", 16)),
        release(library.method<HandleFunction>(nativeClass, "release", 16)),
        watchStart(library.method<StartFunction>(nativeClass, "watchStart", 8)),
        watch(library.method<WatchFunction>(nativeClass, "watch", 24)),
        watchStop(library.method<HandleFunction>(nativeClass, "watchStop", 16)) {}
  bool complete() const {
    return list && open && latest && take && setLeds && setRumble && close && release && watchStart && watch && watchStop;
  }
  ListFunction list;
  OpenFunction open;
  LatestFunction latest;
  TakeFunction take;
  SetFunction setLeds;
  SetRumbleFunction setRumble;
  HandleFunction close;
  HandleFunction release;
  StartFunction watchStart;
  WatchFunction watch;
  HandleFunction watchStop;
};

// Takes records one at a time, each after the last (the oldest the ring holds), until a record of report 0x33
// with acceleration and the battery has come.
bool takeUntilWhole(const Core& core, JNIEnv* env, jlong handle, jobject buffer, const RemoteRecord& record) {
  jlong after = 0;
  for (int i = 0; i < readLimit; ++i) {
    jint taken = core.take(env, nullptr, handle, buffer, after, readNanos);
    if (taken == remoteReadGone) return false;
    if (taken == 0) continue;
    if (record.sequence <= after) return false;  // oldest first, each after the last
    after = record.sequence;
    std::uint32_t whole = RemoteHasData | RemoteHasAcceleration | RemoteHasDots | RemoteDotSizes | RemoteBatteryKnown;
    if (record.reportId == 0x33 && (record.flags & whole) == whole) return true;
  }
  return false;
}

// The remotes listed once Wine's bus shows as many as expected, or after busSettleMs.
std::vector<std::string> listOnceTheBusHasThem(const Core& core, FakeJniEnv& jni, std::size_t expected) {
  LARGE_INTEGER start = counterNow();
  for (int listing = 1;; ++listing) {
    std::vector<std::string> paths = jni.stringArray(core.list(jni.env(), nullptr));
    if (paths.size() >= expected || millisecondsSince(start) > busSettleMs) {
      std::printf("listed %zu remotes (listing %d, %.0f ms)\n", paths.size(), listing, millisecondsSince(start));
      return paths;
    }
    Sleep(100);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: remotes_core_harness <herdinput.dll> <remotes expected>\n");
    return 2;
  }
  JniLibrary library(argv[1]);
  check(library.loaded(), "herdinput loads");
  if (!library.loaded()) return finish("remotes_core_harness");
  Core core(library);
  check(core.complete(), "every NativeRemotes export is there");
  if (!core.complete()) return finish("remotes_core_harness");
  FakeJniEnv jni;
  JNIEnv* env = jni.env();

  std::size_t expected = static_cast<std::size_t>(std::atoi(argv[2]));
  std::vector<std::string> paths = listOnceTheBusHasThem(core, jni, expected);
  check(paths.size() == expected, "list gives every remote");
  std::vector<jlong> handles;
  for (const std::string& path : paths) {
    std::string threadName = "herd-remote-" + std::to_string(handles.size() + 1);
    jlong handle = core.open(env, nullptr, jni.newString(path), jni.newString(threadName));
    check(handle != 0, "open " + path);
    if (handle == 0) continue;
    handles.push_back(handle);
    check(threadNamed(threadName), "the reading thread is named " + threadName);
  }
  if (!paths.empty()) check(core.open(env, nullptr, jni.newString(paths[0]), jni.newString("herd-remote")) == 0, "a remote open already is refused");

  RemoteRecord record = {};
  jobject buffer = jni.newDirectBuffer(&record, sizeof(record));
  for (std::size_t i = 0; i < handles.size(); ++i) {
    check(takeUntilWhole(core, env, handles[i], buffer, record), "remote " + std::to_string(i) + " reads whole records");
    std::printf("remote %zu: report %02X, flags %04X, battery %d, Z %.2f g, product %04X\n", i, record.reportId,
                record.flags, record.battery, record.acceleration[2], record.productId);
    check(core.setLeds(env, nullptr, handles[i], static_cast<jint>(1u << i)) == JNI_TRUE, "LEDs");
    check(core.setRumble(env, nullptr, handles[i], JNI_TRUE) == JNI_TRUE, "rumble on");
    check(core.setRumble(env, nullptr, handles[i], JNI_FALSE) == JNI_TRUE, "rumble off");
  }
  for (jlong handle : handles) {
    core.close(env, nullptr, handle);
    check(core.latest(env, nullptr, handle, buffer, 0x7FFFFFFFFFFFFFFFLL, 0) == remoteReadGone, "a closed remote says Gone");
    core.release(env, nullptr, handle);
  }

  jlong watcher = core.watchStart(env, nullptr);
  check(watcher != 0, "a watcher starts");
  if (watcher != 0) {
    check(core.watch(env, nullptr, watcher, 1500000000) == 0, "nothing changes while nothing is plugged");
    core.watchStop(env, nullptr, watcher);
  }

  std::printf("%s\n", waitingLine);
  std::fflush(stdout);
  watcher = core.watchStart(env, nullptr);
  int woke = watcher != 0 ? core.watch(env, nullptr, watcher, arrivalWaitNanos) : -1;
  if (watcher != 0) core.watchStop(env, nullptr, watcher);
  std::vector<std::string> after = jni.stringArray(core.list(env, nullptr));
  std::printf("after the arrival: the watch gave %d, %zu remotes listed\n", woke, after.size());
  check(after.size() >= paths.size(), "the remotes listed before are listed still");
  if (after.size() == paths.size()) {
    std::printf("observed: the remote plugged in while the program ran is not on Wine's HID bus\n");
  } else {
    check(woke == 1, "the watch wakes when a remote arrives");
  }
  for (const std::string& path : after) {
    bool known = false;
    for (const std::string& before : paths) known = known || before == path;
    if (known) continue;
    jlong handle = core.open(env, nullptr, jni.newString(path), jni.newString("herd-remote"));
    check(handle != 0, "open the remote that arrived");
    if (handle == 0) continue;
    check(takeUntilWhole(core, env, handle, buffer, record), "the remote that arrived takes whole records");
    core.close(env, nullptr, handle);
    core.release(env, nullptr, handle);
  }
  for (const std::string& problem : jni.problems()) check(false, "JNI: " + problem);
  return finish("remotes_core_harness");
}
