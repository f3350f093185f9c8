// herdbridge over the real kernel: virtual mice made with /dev/uinput, the library loaded
// with dlopen and driven through its four exports with a hand-made JNI environment. Runs
// inside the virtual machine, as root, where no other pointer exists; the library's path
// follows the test options.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <jni.h>
#include <linux/input.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EvdevOverflowCases.h"
#include "FakeJniEnv.h"
#include "PointerExports.h"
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
    init_ = reinterpret_cast<decltype(&Java_Herdpoint_Init)>(dlsym(handle_, "Java_Herdpoint_Init"));
    quit_ = reinterpret_cast<decltype(&Java_Herdpoint_Quit)>(dlsym(handle_, "Java_Herdpoint_Quit"));
    name_ = reinterpret_cast<decltype(&Java_Herdpoint_DeviceName)>(dlsym(handle_, "Java_Herdpoint_DeviceName"));
    poll_ = reinterpret_cast<decltype(&Java_Herdpoint_PollEvent)>(dlsym(handle_, "Java_Herdpoint_PollEvent"));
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

  // One PollEvent into an object of a class that has none of the six fields.
  bool pollPlainObject() { return poll_(jni.env(), nullptr, jni.newObject({})) == JNI_TRUE; }

  FakeJniEnv jni;

 private:
  int field(jobject object, const char* name) { return jni.intField(object, name).value_or(-999); }

  void* handle_ = nullptr;
  decltype(&Java_Herdpoint_Init) init_ = nullptr;
  decltype(&Java_Herdpoint_Quit) quit_ = nullptr;
  decltype(&Java_Herdpoint_DeviceName) name_ = nullptr;
  decltype(&Java_Herdpoint_PollEvent) poll_ = nullptr;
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

// What the evdev simulator holds its lock around a read for: the kernel hands a reader whole
// frames only (up to the last SYN_REPORT it has, or a SYN_DROPPED), however its reads fall
// among the frames another process writes.
TEST(EvdevOnTheKernel, AReadEndsWithAFramesEndWhileFramesAreWritten) {
  UinputDevice mouse(UinputKind::RelativeMouse, "Frames mouse");
  ASSERT_TRUE(mouse.ready());
  int fd = ::open(mouse.eventNode().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  constexpr int frames = 3000;
  std::atomic<bool> written{false};
  // Paced a little, so that the reader keeps up and its reads fall among the frames.
  std::thread writer([&mouse, &written] {
    for (int i = 0; i < frames; ++i) {
      mouse.send({{EV_REL, REL_X, 1}, {EV_REL, REL_Y, 1}, {EV_REL, REL_WHEEL, 1}});
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    written = true;
  });
  int reads = 0, cut = 0;
  long moved = 0, drops = 0;
  input_event events[5];  // not a whole number of frames: a read may fill it mid-frame
  auto readOnce = [&]() {
    ssize_t got = ::read(fd, events, sizeof(events));
    if (got <= 0) return false;
    int count = static_cast<int>(got / static_cast<ssize_t>(sizeof(input_event)));
    ++reads;
    for (int i = 0; i < count; ++i) {
      if (events[i].type == EV_REL && events[i].code == REL_X) moved += events[i].value;
      if (events[i].type == EV_SYN && events[i].code == SYN_DROPPED) ++drops;
    }
    // A read that filled the buffer may stop inside a frame; one that did not must not.
    if (count < 5 && events[count - 1].type != EV_SYN) ++cut;
    return true;
  };
  while (!written) {
    if (!readOnce()) std::this_thread::yield();
  }
  writer.join();
  while (readOnce()) {
  }
  ::close(fd);
  std::cout << reads << " reads, " << drops << " drop marks\n";
  EXPECT_EQ(cut, 0) << "reads that ended inside a frame";
  if (drops == 0) {
    EXPECT_EQ(moved, frames);
  }
}

// What the evdev simulator keeps of input that nobody read: the kernel's buffer of a reader.
class KernelBufferOfAReader : public ::testing::TestWithParam<EvdevOverflowCase> {};

TEST_P(KernelBufferOfAReader, KeepsWhatFitsAndAfterAnOverflowTheNewestEvent) {
  const EvdevOverflowCase& c = GetParam();
  UinputDevice mouse(UinputKind::RelativeMouse, "Buffer mouse");
  ASSERT_TRUE(mouse.ready());
  int fd = ::open(mouse.eventNode().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<InputChange> changes{{EV_REL, REL_X, 1}};
  if (c.axes == 2) changes.push_back({EV_REL, REL_Y, 1});
  for (int frame = 0; frame < c.frames; ++frame) mouse.send(changes);
  EXPECT_EQ(readEverything(fd), c.read);
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(UnreadFrames, KernelBufferOfAReader, ::testing::ValuesIn(evdevOverflowCases()),
                         [](const ::testing::TestParamInfo<EvdevOverflowCase>& info) { return info.param.name; });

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

// Frames of different devices are apart in time by more than the stamps' microsecond.
void nextFrameLater() { usleep(2000); }

TEST_F(PointerOnEvdev, ButtonReleaseAndEachMouseItsOwnIndex) {
  UinputDevice& first = add(UinputKind::RelativeMouse, "Herd Mouse A");
  UinputDevice& second = add(UinputKind::RelativeMouse, "Herd Mouse B");
  ASSERT_EQ(library.init(), 2);
  second.send({{EV_KEY, BTN_LEFT, 1}});
  nextFrameLater();
  first.send({{EV_REL, REL_X, 1}});
  nextFrameLater();
  second.send({{EV_KEY, BTN_LEFT, 0}});
  EXPECT_EQ(library.drain(),
            (std::vector<Event>{{button, 1, 0, 1, 0, 0}, {rel, 0, 0, 1, 0, 0}, {button, 1, 0, 0, 0, 0}}));
}

// Two mice moved in turn, without a poll between: their events come out in the order they
// were made, not one device's backlog after the other's.
TEST_F(PointerOnEvdev, TwoMiceMovedInTurnInterleaveAsTheyMoved) {
  UinputDevice& first = add(UinputKind::RelativeMouse, "Herd Mouse A");
  UinputDevice& second = add(UinputKind::RelativeMouse, "Herd Mouse B");
  ASSERT_EQ(library.init(), 2);
  std::vector<Event> expected;
  for (int step = 1; step <= 20; ++step) {
    UinputDevice& mouse = step % 2 == 0 ? first : second;
    mouse.send({{EV_REL, REL_X, step}, {EV_REL, REL_Y, -step}});
    expected.push_back({rel, step % 2, 0, step, 0, 0});
    expected.push_back({rel, step % 2, 1, -step, 0, 0});
    nextFrameLater();
  }
  EXPECT_EQ(library.drain(), expected);
}

// The kernel keeps about 128 events per open device and replaces what overflows with
// SYN_DROPPED. A button that changed in the lost input is reported from the device's key
// state, once.
struct LostInputCase {
  const char* name;
  bool pressedBefore;  // pressed, and reported, before the overflow
  bool pressedAfter;   // in the lost input
  std::vector<Event> buttonEvents;  // those of the drain after the overflow
};

const LostInputCase lostInputCases[] = {
    {"release", true, false, {{button, 0, 0, 0, 0, 0}}},
    {"press", false, true, {{button, 0, 0, 1, 0, 0}}},
    {"no change", true, true, {}},
};

class LostInput : public PointerOnEvdev, public ::testing::WithParamInterface<LostInputCase> {};

TEST_P(LostInput, ReportsTheButtonsFromTheDevicesState) {
  const LostInputCase& c = GetParam();
  UinputDevice& mouse = add(UinputKind::RelativeMouse, "Herd Mouse A");
  ASSERT_EQ(library.init(), 1);
  if (c.pressedBefore) {
    mouse.send({{EV_KEY, BTN_LEFT, 1}});
    ASSERT_EQ(library.drain(), (std::vector<Event>{{button, 0, 0, 1, 0, 0}}));
  }
  for (int frame = 0; frame < 300; ++frame) mouse.send({{EV_REL, REL_X, 1}});
  if (c.pressedAfter != c.pressedBefore) mouse.send({{EV_KEY, BTN_LEFT, c.pressedAfter ? 1 : 0}});
  for (int frame = 0; frame < 300; ++frame) mouse.send({{EV_REL, REL_X, 1}});

  std::vector<Event> buttons;
  int motion = 0;
  for (const Event& event : library.drain()) {
    if (event.type == button) buttons.push_back(event);
    if (event.type == rel) motion += event.value;
  }
  EXPECT_EQ(buttons, c.buttonEvents);
  EXPECT_LT(motion, 600) << "nothing was lost: the overflow did not happen";
  EXPECT_GT(motion, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LostInput, ::testing::ValuesIn(lostInputCases),
                         [](const ::testing::TestParamInfo<LostInputCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The key state read after an overflow covers the key events already read into the driver's
// batch, and the kernel drops the ones it still holds when it answers: a press from that batch
// translated after it would stand for good, its release gone. 43 frames of two axes overflow
// the mouse's buffer of 128 events, so that the first read of the drain holds the resync point,
// the press and motion, and the release stays in the kernel until the state is read.
TEST_F(PointerOnEvdev, NoPressStandsAfterTheStateWasReadBack) {
  UinputDevice& mouse = add(UinputKind::RelativeMouse, "Herd Mouse A");
  ASSERT_EQ(library.init(), 1);
  for (int frame = 0; frame < 43; ++frame) mouse.send({{EV_REL, REL_X, 1}, {EV_REL, REL_Y, 1}});
  mouse.send({{EV_KEY, BTN_LEFT, 1}});
  for (int frame = 0; frame < 30; ++frame) mouse.send({{EV_REL, REL_X, 1}, {EV_REL, REL_Y, 1}});
  mouse.send({{EV_KEY, BTN_LEFT, 0}});

  bool pressed = false;
  for (const Event& event : library.drain()) {
    if (event.type == button) pressed = event.value == 1;
  }
  EXPECT_FALSE(pressed) << "the left button stands pressed after its release";

  mouse.send({{EV_KEY, BTN_LEFT, 1}});
  mouse.send({{EV_KEY, BTN_LEFT, 0}});
  EXPECT_EQ(library.drain(), (std::vector<Event>{{button, 0, 0, 1, 0, 0}, {button, 0, 0, 0, 0, 0}}));
}

// A flood of 14 mice, each within the kernel's buffer but together past the library's queue
// of 1023, with the release of a button pressed before it: the queue drops motion, so the
// release comes out and the button does not stay down.
TEST_F(PointerOnEvdev, AReleaseInAFloodPastTheQueueIsDelivered) {
  constexpr int mice = 14, frames = 40;  // 120 kernel events a mouse, 80 library events
  for (int i = 0; i < mice; ++i) add(UinputKind::RelativeMouse, "Herd Mouse " + std::to_string(i));
  ASSERT_EQ(library.init(), mice);
  devices[0]->send({{EV_KEY, BTN_RIGHT, 1}});
  ASSERT_EQ(library.drain(), (std::vector<Event>{{button, 0, 1, 1, 0, 0}}));

  devices[0]->send({{EV_KEY, BTN_RIGHT, 0}});
  for (auto& mouse : devices) {
    for (int frame = 0; frame < frames; ++frame) mouse->send({{EV_REL, REL_X, 1}, {EV_REL, REL_Y, -1}});
  }
  std::vector<Event> events = library.drain();
  ASSERT_EQ(events.size(), 1023u);
  EXPECT_EQ(events.front(), (Event{button, 0, 1, 0, 0, 0}));
  for (std::size_t i = 1; i < events.size(); ++i) ASSERT_EQ(events[i].type, rel) << "event " << i;
  EXPECT_EQ(events.back().device, mice - 1);
}

// A wrongly shaped event object: false without an exception while nothing waits; with input
// waiting, the failed lookup's exception, and the event stays for the next well-formed poll.
TEST_F(PointerOnEvdev, APlainObjectRaisesOnlyWhenAnEventWaits) {
  UinputDevice& mouse = add(UinputKind::RelativeMouse, "Herd Mouse A");
  ASSERT_EQ(library.init(), 1);
  EXPECT_FALSE(library.pollPlainObject());
  EXPECT_EQ(library.jni.pendingException(), "");

  mouse.send({{EV_REL, REL_WHEEL, 1}});
  EXPECT_FALSE(library.pollPlainObject());
  EXPECT_EQ(library.jni.pendingException(), "java.lang.NoSuchFieldError: type");
  library.jni.clearException();
  EXPECT_EQ(library.drain(), (std::vector<Event>{{scroll, 0, 0, 1, 0, 0}}));
}

// Which devices are pointers: mice, absolute pointers and touchscreens; touchpads only when
// they also move relatively; never joysticks or keyboards.
struct ClassificationCase {
  UinputKind kind;
  bool pointer;
};

TEST_F(PointerOnEvdev, ClassifiesTheDevices) {
  const ClassificationCase cases[] = {
      {UinputKind::RelativeMouse, true}, {UinputKind::AbsolutePointer, true}, {UinputKind::Touchscreen, true},
      {UinputKind::Touchpad, false},     {UinputKind::RelativeTouchpad, true}, {UinputKind::Joystick, false},
      {UinputKind::Keyboard, false},
  };
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "Herd Device " + std::to_string(i);
    add(cases[i].kind, name);
    if (cases[i].pointer) expected.push_back(name);
  }
  ASSERT_EQ(library.init(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(library.deviceName(static_cast<int>(i)), expected[i]);
}

// A touchscreen's touches are button 0, with its positions between them.
TEST_F(PointerOnEvdev, TouchscreenTouchesAreTheLeftButton) {
  UinputDevice& screen = add(UinputKind::Touchscreen, "Herd Touchscreen");
  ASSERT_EQ(library.init(), 1);
  screen.send({{EV_ABS, ABS_X, 10}, {EV_ABS, ABS_Y, 20}, {EV_KEY, BTN_TOUCH, 1}});
  screen.send({{EV_ABS, ABS_X, 30}});
  screen.send({{EV_KEY, BTN_TOUCH, 0}});
  EXPECT_EQ(library.drain(), (std::vector<Event>{{abs, 0, 0, 10, 0, maxX},
                                                 {abs, 0, 1, 20, 0, maxY},
                                                 {button, 0, 0, 1, 0, 0},
                                                 {abs, 0, 0, 30, 0, maxX},
                                                 {button, 0, 0, 0, 0, 0}}));
}

TEST_F(PointerOnEvdev, MiceBeyondTheThirtySecondAreNotListed) {
  for (int i = 0; i < 34; ++i) add(UinputKind::RelativeMouse, "Herd Mouse " + std::to_string(i));
  ASSERT_EQ(library.init(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(library.deviceName(i), "Herd Mouse " + std::to_string(i));
  EXPECT_EQ(library.deviceName(32), "<null>");
  devices[31]->send({{EV_REL, REL_X, 3}});
  devices[33]->send({{EV_REL, REL_X, 5}});
  EXPECT_EQ(library.drain(), (std::vector<Event>{{rel, 31, 0, 3, 0, 0}}));
}

int openDescriptors() {
  int count = 0;
  if (DIR* listing = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(listing)) count += entry->d_name[0] != '.';
    closedir(listing);
  }
  return count;
}

TEST_F(PointerOnEvdev, QuitClosesTheDevices) {
  add(UinputKind::RelativeMouse, "Herd Mouse A");
  add(UinputKind::Keyboard, "Herd Keys");
  add(UinputKind::AbsolutePointer, "Herd Tablet B");
  int before = openDescriptors();
  ASSERT_EQ(library.init(), 2);
  EXPECT_EQ(openDescriptors(), before + 2) << "the pointers stay open, the keyboard does not";
  library.quit();
  EXPECT_EQ(openDescriptors(), before);
}

// Without read access to the event devices (a user outside the "input" group) there is no
// pointer. The machine runs the tests as root, so the check runs in a child that has given
// up root for the "nobody" user.
TEST_F(PointerOnEvdev, WithoutAccessFindsNothing) {
  add(UinputKind::RelativeMouse, "Herd Mouse A");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
    _exit(library.init() == 0 && library.deviceName(0) == "<null>" ? 0 : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "100: could not give up root; 101: a pointer was found";
  EXPECT_EQ(library.init(), 1) << "as root";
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
