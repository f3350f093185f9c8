// No path of the libraries allocates from the heap: the virtual-devices flavour of
// gesture_Handset and herdbridge, loaded as the JVM loads them, driven through their exports
// over the simulators, with every allocation their code makes counted. The simulators'
// allocations (among them the HID link's device-detail buffer, which the platform's heap
// hands out) are not the libraries' and are not counted.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "AllocationHook.h"
#include "FakeJniEnv.h"
#include "WorldControl.h"

namespace {

void* openLibrary(const char* path) {
  // RTLD_NOW binds the library's functions at load, so no lazy symbol lookup falls inside a
  // counted path. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::abort();
  }
  return library;
}

// The cast is unchecked, so Function must match the export's real signature. A missing export
// aborts the run, and callers need no null check.
template <typename Function>
Function exported(void* library, const std::string& name) {
  void* symbol = dlsym(library, name.c_str());
  if (symbol == nullptr) std::abort();
  return reinterpret_cast<Function>(symbol);
}

using HandsetCall = jint (*)(JNIEnv*, jclass);  // every getter's result fits a jint register

struct Libraries {
  Libraries() : handset(openLibrary(HANDSET_LIBRARY)), pointer(openLibrary(POINTER_LIBRARY)) {
    watchObjectContaining(dlsym(handset, "Java_gesture_Handset_a"));
    watchObjectContaining(dlsym(pointer, "Java_Herdpoint_PollEvent"));
  }
  void* handset;
  void* pointer;
};

// Loaded once on first use and never closed, so the watched code ranges stay valid for the rest of
// the process.
Libraries& libraries() {
  static Libraries* loaded = new Libraries();
  return *loaded;
}

jboolean handsetBoolean(const char* method) {
  auto call = exported<jboolean (*)(JNIEnv*, jclass)>(libraries().handset, std::string("Java_gesture_Handset_") + method);
  return call(nullptr, nullptr);
}

// What the path allocates in this executable itself, such as strings or assertion messages, is not
// counted unless the executable is watched.
unsigned allocationsOf(const std::function<void()>& path) {
  startCounting();
  path();
  return stopCounting();
}

class AllocationTest : public ::testing::Test {
 protected:
  // Loads and watches the libraries before a path runs, which keeps dlopen out of the count.
  void SetUp() override { libraries(); }
};

TEST_F(AllocationTest, TheHookCountsAnAllocationOfAWatchedObject) {
  ASSERT_TRUE(watchObjectContaining(reinterpret_cast<const void*>(&allocationsOf)));
  unsigned counted = allocationsOf([] {
    // volatile keeps the compiler from removing an allocation whose block is otherwise unused.
    // malloc is called directly, operator new and strdup reach it through runtime code, and each
    // adds one, which makes 3.
    void* volatile block = std::malloc(16);
    std::free(block);
    int* volatile number = new int(1);  // operator new
    delete number;
    char* volatile copy = strdup("copy");  // inside the C runtime
    std::free(copy);
  });
  unwatchObjectContaining(reinterpret_cast<const void*>(&allocationsOf));
  EXPECT_EQ(counted, 3u);
  // The same executable allocates again, but no longer counts once unwatched.
  EXPECT_EQ(allocationsOf([] { std::free(std::malloc(16)); }), 0u);
}

struct HandsetPath {
  const char* name;
  std::function<void()> run;
};

// The export is looked up on each call, inside the count. Its name string may allocate, but that
// belongs to the test executable.
void callHandset(const char* method) {
  exported<HandsetCall>(libraries().handset, std::string("Java_gesture_Handset_") + method)(nullptr, nullptr);
}

// The closure keeps only the pointer, so method must outlive it, as string literals do. The
// library is not touched until the closure runs.
std::function<void()> handsetMethod(const char* method) {
  return [method] { callHandset(method); };
}

// Lets GoogleTest show the path's name in failure messages instead of the bytes of the struct.
void PrintTo(const HandsetPath& path, std::ostream* out) { *out << path.name; }

class HandsetAllocationTest : public AllocationTest, public ::testing::WithParamInterface<HandsetPath> {};

// A connected remote streaming buttons, acceleration and two dots, for every path but init.
TEST_P(HandsetAllocationTest, AllocatesNothing) {
  // Ends a connection an earlier path may have left before the bus is reset under it.
  handsetBoolean("disconnect");
  startStreamingRemote();
  // For the init path the left side holds and init is skipped here, so the counted call is the one
  // that initializes. Every other path needs init to succeed first.
  ASSERT_TRUE(GetParam().name == std::string("init") || handsetBoolean("init"));
  EXPECT_EQ(allocationsOf(GetParam().run), 0u);
  handsetBoolean("disconnect");
  EXPECT_EQ(openHidResources(), 0);
}

const HandsetPath handsetPaths[] = {
    {"init", handsetMethod("init")},
    {"connect", handsetMethod("connect")},
    {"x", handsetMethod("x")},
    {"y", handsetMethod("y")},
    {"z", handsetMethod("z")},
    {"ir1x", handsetMethod("ir1x")},
    {"buttonsAndDots",
     [] {
       for (const char* method : {"a", "b", "up", "down", "left", "right", "one", "two", "minus", "plus", "home",
                                  "ir1y", "ir1s", "ir2x", "ir2y", "ir2s"}) {
         callHandset(method);
       }
     }},
    {"vibrate",
     [] {
       auto vibrate = exported<jboolean (*)(JNIEnv*, jclass, jboolean)>(libraries().handset,
                                                                        "Java_gesture_Handset_vibrate");
       vibrate(nullptr, nullptr, JNI_TRUE);
       vibrate(nullptr, nullptr, JNI_FALSE);
     }},
    {"statusReaction",
     [] {
       plugExtension();
       for (int i = 0; i < 4; ++i) callHandset("x");
     }},
    {"readTimeout",
     [] {
       holdHidInput(true);
       callHandset("x");
       // Released within the path, so the closing disconnect does not run with input held back.
       holdHidInput(false);
     }},
    {"disconnect", handsetMethod("disconnect")},
};

// The path names become test name suffixes, as in AllocatesNothing/ir1x, so they must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Paths, HandsetAllocationTest, ::testing::ValuesIn(handsetPaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointerExports {
  jint (*init)(JNIEnv*, jobject);
  void (*quit)(JNIEnv*, jobject);
  jstring (*deviceName)(JNIEnv*, jobject, jint);
  jboolean (*pollEvent)(JNIEnv*, jobject, jobject);
};

PointerExports pointerExports() {
  void* library = libraries().pointer;
  return PointerExports{exported<jint (*)(JNIEnv*, jobject)>(library, "Java_Herdpoint_Init"),
                        exported<void (*)(JNIEnv*, jobject)>(library, "Java_Herdpoint_Quit"),
                        exported<jstring (*)(JNIEnv*, jobject, jint)>(library, "Java_Herdpoint_DeviceName"),
                        exported<jboolean (*)(JNIEnv*, jobject, jobject)>(library, "Java_Herdpoint_PollEvent")};
}

TEST_F(AllocationTest, HerdbridgeAllocatesNothingOnAnyPath) {
  PointerExports herdpoint = pointerExports();
  FakeJniEnv jni;
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  resetMice(2);

  EXPECT_EQ(allocationsOf([&] { EXPECT_EQ(herdpoint.init(jni.env(), nullptr), 2); }), 0u) << "Init";
  EXPECT_EQ(allocationsOf([&] { herdpoint.deviceName(jni.env(), nullptr, 1); }), 0u) << "DeviceName";

  postMotion(0, 30);
  EXPECT_EQ(allocationsOf([&] { EXPECT_TRUE(herdpoint.pollEvent(jni.env(), nullptr, event)); }), 0u)
      << "PollEvent that pumps the packets";
  EXPECT_EQ(allocationsOf([&] {
              // The first poll took one of the 30 motions, so 29 more polls must each deliver one.
              for (int i = 1; i < 30; ++i) EXPECT_TRUE(herdpoint.pollEvent(jni.env(), nullptr, event));
            }),
            0u)
      << "PollEvent of queued events";
  // Unplugged only after all 30 motions were taken. The results of the next three polls go
  // unchecked, as only their allocations matter here.
  unplugMouse(1);
  EXPECT_EQ(allocationsOf([&] {
              for (int i = 0; i < 3; ++i) herdpoint.pollEvent(jni.env(), nullptr, event);
            }),
            0u)
      << "PollEvent of an empty ring, with the unplug probe";
  EXPECT_EQ(allocationsOf([&] { herdpoint.quit(jni.env(), nullptr); }), 0u) << "Quit";
  EXPECT_TRUE(jni.problems().empty());
}

}  // namespace
