// herdbridge over the real kernel: virtual mice made with /dev/uinput, the library loaded
// with dlopen and driven through its four exports with a hand-made JNI environment. Runs
// inside the virtual machine, as root, where no other pointer exists; the library's path
// follows the test options.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jni.h>
#include <linux/input.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeJniEnv.h"
#include "UinputDevice.h"

namespace {

std::string libraryPath;

struct Event {
  int type, device, item, value, minval, maxval;
  bool operator==(const Event& other) const {
    return type == other.type && device == other.device && item == other.item && value == other.value &&
           minval == other.minval && maxval == other.maxval;
  }
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << e.type << " dev " << e.device << " item " << e.item << " value " << e.value << " ["
             << e.minval << ", " << e.maxval << "]}";
}

class Herdbridge {
 public:
  explicit Herdbridge(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    init_ = reinterpret_cast<jint (*)(JNIEnv*, jclass)>(dlsym(handle_, "Java_Herdpoint_Init"));
    quit_ = reinterpret_cast<void (*)(JNIEnv*, jclass)>(dlsym(handle_, "Java_Herdpoint_Quit"));
    name_ = reinterpret_cast<jstring (*)(JNIEnv*, jclass, jint)>(dlsym(handle_, "Java_Herdpoint_DeviceName"));
    poll_ = reinterpret_cast<jboolean (*)(JNIEnv*, jclass, jobject)>(dlsym(handle_, "Java_Herdpoint_PollEvent"));
  }
  ~Herdbridge() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return init_ && quit_ && name_ && poll_; }

  int init() { return init_(jni.env(), nullptr); }
  void quit() { quit_(jni.env(), nullptr); }
  // "<null>" when the library returns no name.
  std::string deviceName(int index) {
    jstring name = name_(jni.env(), nullptr, index);
    return name == nullptr ? "<null>" : jni.text(name);
  }
  // Every event the library has now, in order.
  std::vector<Event> drain() {
    std::vector<Event> events;
    jobject object = jni.newObject(FakeJniEnv::eventFields());
    while (events.size() < 4096 && poll_(jni.env(), nullptr, object)) {
      events.push_back(Event{field(object, "type"), field(object, "device"), field(object, "item"),
                             field(object, "value"), field(object, "minval"), field(object, "maxval")});
    }
    return events;
  }

  FakeJniEnv jni;

 private:
  int field(jobject object, const char* name) { return jni.intField(object, name).value_or(-999); }

  void* handle_ = nullptr;
  jint (*init_)(JNIEnv*, jclass) = nullptr;
  void (*quit_)(JNIEnv*, jclass) = nullptr;
  jstring (*name_)(JNIEnv*, jclass, jint) = nullptr;
  jboolean (*poll_)(JNIEnv*, jclass, jobject) = nullptr;
};

class PointerOnEvdev : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library.loaded()) << libraryPath << ": " << dlerror(); }
  void TearDown() override {
    library.quit();
    EXPECT_TRUE(library.jni.problems().empty()) << library.jni.problems().front();
  }

  UinputDevice& add(UinputKind kind, const std::string& name) {
    devices.push_back(std::make_unique<UinputDevice>(kind, name));
    EXPECT_TRUE(devices.back()->ready()) << "uinput device " << name << " did not appear";
    return *devices.back();
  }

  Herdbridge library{libraryPath};
  std::vector<std::unique_ptr<UinputDevice>> devices;
};

constexpr int abs = 0, rel = 1, button = 2, scroll = 3, disconnect = 4;
constexpr int maxX = UinputDevice::absoluteMaxX;
constexpr int maxY = UinputDevice::absoluteMaxY;

TEST_F(PointerOnEvdev, NoPointerFindsNothing) {
  add(UinputKind::Keyboard, "Herd Keys");
  EXPECT_EQ(library.init(), 0);
  EXPECT_EQ(library.deviceName(0), "<null>");
  EXPECT_TRUE(library.drain().empty());
}

TEST_F(PointerOnEvdev, ListsPointersInNodeOrderWithTheirNames) {
  add(UinputKind::RelativeMouse, "Herd Mouse A");
  add(UinputKind::Keyboard, "Herd Keys");
  add(UinputKind::AbsolutePointer, "Herd Tablet B");
  ASSERT_EQ(library.init(), 2);
  EXPECT_EQ(library.init(), -1) << "a second Init";
  EXPECT_EQ(library.deviceName(0), "Herd Mouse A");
  EXPECT_EQ(library.deviceName(1), "Herd Tablet B");
  EXPECT_EQ(library.deviceName(2), "<null>");
  EXPECT_EQ(library.deviceName(-1), "<null>");
}

// Names reach Java as modified UTF-8 (the fake JNI environment checks every NewStringUTF
// text); a name that is not UTF-8 gives the default.
TEST_F(PointerOnEvdev, NamesAsModifiedUtf8) {
  add(UinputKind::RelativeMouse, "Herd \xF0\x9F\x96\xB1");
  add(UinputKind::RelativeMouse, "Herd \xFF");
  ASSERT_EQ(library.init(), 2);
  EXPECT_EQ(library.deviceName(0), "Herd \xED\xA0\xBD\xED\xB6\xB1");
  EXPECT_EQ(library.deviceName(1), "Unidentified input device");
}

struct TranslationCase {
  const char* name;
  UinputKind kind;
  std::vector<InputChange> frame;
  std::vector<Event> expected;  // device 0
};

const TranslationCase translationCases[] = {
    {"relative motion per axis", UinputKind::RelativeMouse, {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}},
     {{rel, 0, 0, 5, 0, 0}, {rel, 0, 1, -3, 0, 0}}},
    {"the five buttons in order", UinputKind::RelativeMouse,
     {{EV_KEY, BTN_LEFT, 1}, {EV_KEY, BTN_RIGHT, 1}, {EV_KEY, BTN_MIDDLE, 1}, {EV_KEY, BTN_SIDE, 1},
      {EV_KEY, BTN_EXTRA, 1}},
     {{button, 0, 0, 1, 0, 0}, {button, 0, 1, 1, 0, 0}, {button, 0, 2, 1, 0, 0}, {button, 0, 3, 1, 0, 0},
      {button, 0, 4, 1, 0, 0}}},
    {"wheel steps as their sign", UinputKind::RelativeMouse, {{EV_REL, REL_WHEEL, 2}},
     {{scroll, 0, 0, 1, 0, 0}}},
    {"wheel back", UinputKind::RelativeMouse, {{EV_REL, REL_WHEEL, -1}}, {{scroll, 0, 0, -1, 0, 0}}},
    {"absolute motion with the axis ranges", UinputKind::AbsolutePointer,
     {{EV_ABS, ABS_X, 100}, {EV_ABS, ABS_Y, 700}},
     {{abs, 0, 0, 100, 0, maxX}, {abs, 0, 1, 700, 0, maxY}}},
};

class PointerTranslation : public PointerOnEvdev, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(PointerTranslation, Events) {
  const TranslationCase& c = GetParam();
  UinputDevice& device = add(c.kind, "Herd Pointer");
  ASSERT_EQ(library.init(), 1);
  device.send(c.frame);
  EXPECT_EQ(library.drain(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, PointerTranslation, ::testing::ValuesIn(translationCases),
                         [](const ::testing::TestParamInfo<TranslationCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(PointerOnEvdev, ButtonReleaseAndEachMouseItsOwnIndex) {
  UinputDevice& first = add(UinputKind::RelativeMouse, "Herd Mouse A");
  UinputDevice& second = add(UinputKind::RelativeMouse, "Herd Mouse B");
  ASSERT_EQ(library.init(), 2);
  second.send({{EV_KEY, BTN_LEFT, 1}});
  first.send({{EV_REL, REL_X, 1}});
  second.send({{EV_KEY, BTN_LEFT, 0}});
  std::vector<Event> events = library.drain();
  // Each device's events keep their order; between devices the order is the listing's.
  EXPECT_EQ(events, (std::vector<Event>{{rel, 0, 0, 1, 0, 0}, {button, 1, 0, 1, 0, 0}, {button, 1, 0, 0, 0, 0}}));
}

TEST_F(PointerOnEvdev, RemovalReportsOneDisconnectAndKeepsTheName) {
  add(UinputKind::RelativeMouse, "Herd Mouse A");
  UinputDevice& second = add(UinputKind::RelativeMouse, "Herd Mouse B");
  ASSERT_EQ(library.init(), 2);
  second.destroy();
  std::vector<Event> events = library.drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, disconnect);
  EXPECT_EQ(events[0].device, 1);
  EXPECT_TRUE(library.drain().empty()) << "the disconnect came twice";
  EXPECT_EQ(library.deviceName(1), "Herd Mouse B");
}

TEST_F(PointerOnEvdev, InitAfterQuitStartsAfresh) {
  UinputDevice& mouse = add(UinputKind::RelativeMouse, "Herd Mouse A");
  ASSERT_EQ(library.init(), 1);
  mouse.send({{EV_REL, REL_X, 4}});
  library.quit();
  EXPECT_EQ(library.deviceName(0), "<null>");
  EXPECT_TRUE(library.drain().empty());
  add(UinputKind::RelativeMouse, "Herd Mouse B");
  ASSERT_EQ(library.init(), 2);
  mouse.send({{EV_REL, REL_Y, 2}});
  EXPECT_EQ(library.drain(), (std::vector<Event>{{rel, 0, 1, 2, 0, 0}}));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [gtest options] HERDBRIDGE_LIBRARY\n", argv[0]);
    return 2;
  }
  libraryPath = argv[1];
  return RUN_ALL_TESTS();
}
