// The handset libraries over the real kernel: virtual Wii Remotes made with /dev/uhid, the
// libraries loaded with dlopen and driven through their exports. Runs inside the virtual
// machine, as root; the paths of the two libraries follow the test options.
//
// HandsetOnHidraw expects no kernel driver of the remote's own (hid-generic binds it);
// HandsetBesideKernelDriver expects hid-wiimote loaded, which binds the remote and sends
// reports of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <cstdio>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "HandsetLibrary.h"
#include "UhidRemote.h"

namespace {

std::string handsetPath;
std::string handset2Path;

constexpr int hidrawLimitMs = 5000;
constexpr int pollLimit = 200;  // reports; the remote streams one every 10 ms

bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < pollLimit; ++i) {
    if (condition()) return true;
    ::usleep(10000);
  }
  return condition();
}

// Polls through x() until the library has seen the condition come true.
bool pollUntil(HandsetLibrary& library, const std::function<bool()>& condition) {
  for (int i = 0; i < pollLimit; ++i) {
    library.x();
    if (condition()) return true;
  }
  return false;
}

std::string describe(const std::vector<SentReport>& reports) {
  std::string text;
  char item[16];
  for (const SentReport& report : reports) {
    std::snprintf(item, sizeof(item), " %02X/%zu", report.id, report.length);
    text += item;
  }
  return text.empty() ? " none" : text;
}

class HandsetOnHidraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(handset.loaded()) << handsetPath;
    ASSERT_TRUE(handset2.loaded()) << handset2Path;
  }
  void TearDown() override {
    handset.disconnect();
    handset2.disconnect();
  }

  UhidRemote& addRemote(std::uint16_t productId = UhidRemote::wiimoteProductId) {
    remotes.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01", productId));
    UhidRemote& remote = *remotes.back();
    EXPECT_TRUE(remote.created());
    hidraw.push_back(remote.waitForHidraw(hidrawLimitMs));
    EXPECT_NE(hidraw.back(), "") << "no hidraw node for the virtual remote";
    return remote;
  }

  HandsetLibrary handset{handsetPath, "gesture_Handset"};
  HandsetLibrary handset2{handset2Path, "gesture_Handset2"};
  std::vector<std::unique_ptr<UhidRemote>> remotes;
  std::vector<std::string> hidraw;
};

TEST_F(HandsetOnHidraw, NoRemoteFindsNothing) { EXPECT_FALSE(handset.init()); }

TEST_F(HandsetOnHidraw, InitStartsReportingWithReportsOfTheDescriptorsLength) {
  UhidRemote& remote = addRemote();
  ASSERT_NE(UhidRemote::driverOf(hidraw[0]), "wiimote");
  ASSERT_TRUE(handset.init());
  // The remote's thread takes the reports from the kernel a moment after they were written.
  bool reporting = false;
  EXPECT_TRUE(eventually([&] {
    remote.with([&](SimWiimote& model) {
      reporting = model.dataReportId() == 0x33 && model.continuous() && model.cameraReady();
    });
    return reporting;
  })) << describe(remote.sentReports());
  EXPECT_TRUE(remote.misfitReports().empty()) << "reports of the wrong length:" << describe(remote.misfitReports());
}

TEST_F(HandsetOnHidraw, ReadsButtonsAndCalibratedAcceleration) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  remote.with([](SimWiimote& model) {
    model.setButtons(WiiButtonA | WiiButtonHome);
    model.setAccel(0x9A, 0x80, 0x80);
  });
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.a() && handset.home(); }));
  EXPECT_FLOAT_EQ(handset.x(), 1.0f);
  remote.with([](SimWiimote& model) { model.setButtons(0); });
  EXPECT_TRUE(pollUntil(handset, [&] { return !handset.a() && !handset.home(); }));
}

TEST_F(HandsetOnHidraw, ReadsAnInfraredDot) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  remote.with([](SimWiimote& model) { model.setDot(0, 512, 384, 5); });
  bool seen = false;
  for (int i = 0; i < pollLimit && !seen; ++i) {
    handset.ir1x();
    seen = handset.ir1s() == 5;
  }
  EXPECT_TRUE(seen);
}

TEST_F(HandsetOnHidraw, RumbleReachesTheRemote) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  ASSERT_TRUE(handset.vibrate(true));
  bool rumbling = false;
  EXPECT_TRUE(eventually([&] {
    remote.with([&](SimWiimote& model) { rumbling = model.rumble(); });
    return rumbling;
  }));
  EXPECT_TRUE(remote.misfitReports().empty()) << describe(remote.misfitReports());
}

TEST_F(HandsetOnHidraw, DisconnectSwitchesTheCameraOff) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  bool cameraOn = false;
  ASSERT_TRUE(eventually([&] {
    remote.with([&](SimWiimote& model) { cameraOn = model.cameraReady(); });
    return cameraOn;
  }));
  ASSERT_TRUE(handset.disconnect());
  EXPECT_TRUE(eventually([&] {
    remote.with([&](SimWiimote& model) { cameraOn = model.cameraReady(); });
    return !cameraOn;
  }));
}

// Listing order is hidraw number order: the stranger (another Nintendo product) first, then
// the two remotes in the order they were made, a Wii Remote Plus (0x0330) and an original
// one (0x0306). Each library takes its own remote.
TEST_F(HandsetOnHidraw, EachLibraryTakesItsOwnRemoteInListingOrder) {
  addRemote(0x0337);
  UhidRemote& first = addRemote(UhidRemote::wiimotePlusProductId);
  UhidRemote& second = addRemote();
  first.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  second.with([](SimWiimote& model) { model.setButtons(WiiButtonHome); });
  ASSERT_TRUE(handset.init());
  ASSERT_TRUE(handset2.init());
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.a(); }));
  EXPECT_FALSE(handset.home());
  EXPECT_TRUE(pollUntil(handset2, [&] { return handset2.home(); }));
  EXPECT_FALSE(handset2.a());
  EXPECT_TRUE(remotes[0]->sentReports().empty()) << "the stranger was written to";
}

// hidraw nodes are root-only unless a rule opens them to the user, as for a keyboard or a
// mouse listed before the remote: the search passes over a node it cannot open. This
// thread alone takes another effective user (the raw system call, not the C library's,
// which would change every thread), so that the node's permissions apply to it.
TEST_F(HandsetOnHidraw, NodeTheUserCannotOpenIsPassedOver) {
  addRemote(0x0337);
  UhidRemote& remote = addRemote();
  ASSERT_EQ(::chmod(hidraw[0].c_str(), 0600), 0);
  ASSERT_EQ(::chmod(hidraw[1].c_str(), 0666), 0);
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  constexpr long nobody = 65534;
  ASSERT_EQ(::syscall(SYS_setresuid, -1L, nobody, -1L), 0);
  bool found = handset.init();
  ASSERT_EQ(::syscall(SYS_setresuid, -1L, 0L, -1L), 0);
  EXPECT_TRUE(found);
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.a(); }));
  EXPECT_TRUE(remotes[0]->sentReports().empty()) << "the stranger was written to";
}

// A remote's identifiers on a device that takes every write and never answers, as a
// remembered remote that is switched off, listed before two working ones: it is not counted.
TEST_F(HandsetOnHidraw, MatchThatNeverAnswersIsPassedOver) {
  UhidRemote& slot = addRemote();
  slot.with([](SimWiimote& model) { model.setSilent(true); });
  UhidRemote& first = addRemote();
  UhidRemote& second = addRemote();
  first.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  second.with([](SimWiimote& model) { model.setButtons(WiiButtonHome); });
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(handset.init());
  std::printf("[ probe    ] init past a match that never answers: %lld ms\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started)
                                         .count()));
  ASSERT_TRUE(handset2.init());
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.a(); }));
  EXPECT_TRUE(pollUntil(handset2, [&] { return handset2.home(); }));
  EXPECT_FALSE(handset2.a());
}

// The second library's search asks the first library's remote for its status, which stops
// its data reports until the first library's status reaction sets the mode again: the gap
// in the remote's accelerometer-and-camera reports, with the first library polling at 100 Hz.
TEST_F(HandsetOnHidraw, SecondLibrarysSearchCostsTheFirstRemoteAGap) {
  UhidRemote& first = addRemote();
  addRemote();
  std::atomic<std::int64_t> lastDataUs{0};
  std::atomic<std::int64_t> longestGapUs{0};
  auto nowUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  ASSERT_TRUE(handset.init());
  for (int i = 0; i < 20; ++i) handset.x();
  first.observeInputReports([&](const WiiReport& report) {
    if (report[0] != 0x33) return;
    std::int64_t now = nowUs();
    std::int64_t last = lastDataUs.exchange(now);
    if (last != 0 && now - last > longestGapUs.load()) longestGapUs.store(now - last);
  });
  std::atomic<bool> stop{false};
  std::thread poller([&] {
    while (!stop.load()) {
      handset.x();
      ::usleep(10000);
    }
  });
  auto modeReports = [&] {
    std::vector<SentReport> sent = first.sentReports();
    return std::count_if(sent.begin(), sent.end(), [](const SentReport& report) { return report.id == 0x12; });
  };
  ::usleep(200000);
  auto modesBefore = modeReports();
  ASSERT_TRUE(handset2.init());
  ::usleep(500000);
  stop.store(true);
  poller.join();
  std::printf("[ probe    ] longest gap in the first remote's data reports: %.1f ms\n",
              static_cast<double>(longestGapUs.load()) / 1000.0);
  bool streaming = false;
  first.with([&](SimWiimote& model) { streaming = model.continuous() && model.dataReportId() == 0x33; });
  EXPECT_TRUE(streaming) << "the first library's status reaction restarted reporting";
  EXPECT_EQ(modeReports() - modesBefore, 2) << "one status reaction: mode 0, then the reporting mode";
}

TEST_F(HandsetOnHidraw, SecondLibraryFindsNothingBesideOneRemote) {
  addRemote();
  EXPECT_FALSE(handset2.init());
  EXPECT_TRUE(handset.init());
}

// A read that times out leaves the values as they were, and the next read works normally.
TEST_F(HandsetOnHidraw, SilenceKeepsTheLastValues) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  ASSERT_TRUE(pollUntil(handset, [&] { return handset.a(); }));
  remote.with([](SimWiimote& model) { model.setSilent(true); });
  // Whatever the kernel still holds comes at once; then a read waits out its 50 ms.
  bool timedOut = false;
  for (int i = 0; i < 70 && !timedOut; ++i) {
    auto start = std::chrono::steady_clock::now();
    handset.x();
    timedOut = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(45);
  }
  ASSERT_TRUE(timedOut) << "a read of the silent remote never waited";
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonHome); });
  for (int i = 0; i < 3; ++i) handset.x();
  EXPECT_TRUE(handset.a());
  EXPECT_FALSE(handset.home());
  remote.with([](SimWiimote& model) { model.setSilent(false); });
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.home() && !handset.a(); }));
}

// A silent remote never answers the calibration read: init gives up.
TEST_F(HandsetOnHidraw, SilentRemoteFailsInit) {
  UhidRemote& remote = addRemote();
  remote.with([](SimWiimote& model) { model.setSilent(true); });
  EXPECT_FALSE(handset.init());
}

// A remote that goes away leaves every call returning, and a new init finds nothing.
TEST_F(HandsetOnHidraw, UnpluggedRemoteLeavesCallsReturning) {
  UhidRemote& remote = addRemote();
  ASSERT_TRUE(handset.init());
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonA); });
  ASSERT_TRUE(pollUntil(handset, [&] { return handset.a(); }));
  remote.destroy();
  for (int i = 0; i < 5; ++i) handset.x();
  EXPECT_TRUE(handset.a()) << "the last decoded state stays";
  EXPECT_FALSE(handset.init());
}

// A game's frame loop: at each frame x() alone, or x(), y() and z().
struct FramePattern {
  int hz;
  int periodMs;
  bool allAxes;
  const char* calls;
};

constexpr FramePattern framePatterns[] = {{60, 16, false, "x()"}, {30, 33, false, "x()"}, {30, 33, true, "x(), y(), z()"}};

// The first frames still see the set-up: the steady state is from the second second on.
template <typename Value>
std::vector<Value> steadyState(const std::vector<Value>& frames) {
  return std::vector<Value>(frames.begin() + static_cast<long>(frames.size() / 3), frames.end());
}

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A game that reads the axes once per frame, against a remote streaming numbered 0x33
// reports at 100 Hz: each value of x() comes from the newest report the remote has sent, not
// from the head of the 64 reports hidraw queues (about a second old at 60 Hz). The ages are
// printed, and as benchmark rows against the age the newest report sent had at that moment.
TEST_F(HandsetOnHidraw, SlowCallersGetValuesFromTheNewestReport) {
  UhidRemote& remote = addRemote();
  std::atomic<int> newest{-1};
  std::atomic<std::int64_t> sentAtUs[256];
  for (auto& at : sentAtUs) at.store(0);
  auto nowUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  remote.observeInputReports([&](const WiiReport& report) {
    if (report[0] != 0x33) return;
    sentAtUs[report[3]].store(nowUs());
    newest.store(report[3]);
  });
  // The remote outlives this body: its observer goes before the values it writes to.
  struct ObserverRemoval {
    UhidRemote& remote;
    ~ObserverRemoval() { remote.observeInputReports(nullptr); }
  } removal{remote};
  remote.with([](SimWiimote& model) { model.numberDataReports(true); });
  ASSERT_TRUE(handset.init());
  for (const FramePattern& pattern : framePatterns) {
    std::vector<int> behind;
    std::vector<double> ageMs;
    std::vector<double> newestAgeMs;
    for (int frame = 0; frame < 3000 / pattern.periodMs; ++frame) {
      ::usleep(static_cast<useconds_t>(pattern.periodMs) * 1000);
      float x = handset.x();
      std::int64_t returnedUs = nowUs();
      int newestNumber = newest.load();
      if (pattern.allAxes) {
        handset.y();
        handset.z();
      }
      if (std::isnan(x)) continue;
      int number = static_cast<int>(std::lround(x * 26.0f + 128.0f)) & 0xFF;
      int reportsBehind = (newestNumber - number) & 0xFF;
      // The observer notes a report just after the kernel has it: one read before that note
      // is of the newest report, sent a moment ago.
      bool notedYet = reportsBehind < 128;
      behind.push_back(notedYet ? reportsBehind : 0);
      ageMs.push_back(notedYet ? static_cast<double>(returnedUs - sentAtUs[number].load()) / 1000.0 : 0.0);
      newestAgeMs.push_back(notedYet ? static_cast<double>(returnedUs - sentAtUs[newestNumber].load()) / 1000.0 : 0.0);
    }
    ASSERT_GT(behind.size(), 10u);
    std::vector<int> steady = steadyState(behind);
    std::vector<double> steadyAge = steadyState(ageMs);
    std::vector<double> steadyNewestAge = steadyState(newestAgeMs);
    std::sort(steady.begin(), steady.end());
    double ageMedian = medianOf(steadyAge);
    double ageMax = *std::max_element(steadyAge.begin(), steadyAge.end());
    double newestMedian = medianOf(steadyNewestAge);
    double newestMax = *std::max_element(steadyNewestAge.begin(), steadyNewestAge.end());
    int hz = pattern.hz;
    std::printf("[ backlog  ] %s at %d Hz: reports behind median %d, max %d; age median %.1f ms, max %.1f ms\n",
                pattern.calls, hz, steady[steady.size() / 2], steady.back(), ageMedian, ageMax);
    bool met = steady[steady.size() / 2] == 0 && ageMedian <= newestMedian + 3.0;
    std::printf("ROW\tage of x()'s value, %s at %d Hz against a remote streaming at 100 Hz: uhid in the machine "
                "(kernel test), against the newest report's age\t%.1f (%.1f)\t%.1f (%.1f)\tms\t%.2f\t"
                "the newest report, within a few ms\t%s\n",
                pattern.calls, hz, ageMedian, ageMax, newestMedian, newestMax,
                newestMedian > 0 ? ageMedian / newestMedian : 0.0, met ? "met" : "MISSED");
    EXPECT_LE(steady[steady.size() / 2], 1) << pattern.calls << " every " << pattern.periodMs << " ms";
    EXPECT_LE(steady[steady.size() * 9 / 10], 3) << pattern.calls << " every " << pattern.periodMs << " ms";
  }
}

// hid-wiimote binds the remote, opens it and sends reports of its own, beside ours.
class HandsetBesideKernelDriver : public HandsetOnHidraw {};

std::string modeOf(UhidRemote& remote) {
  char text[64];
  remote.with([&](SimWiimote& model) {
    std::snprintf(text, sizeof(text), "data report %02X, continuous %d, camera %s", model.dataReportId(),
                  model.continuous(), model.cameraReady() ? "on" : "off");
  });
  return text;
}

// hid-wiimote binds the remote and sets it up in its own way first. Our set-up then runs
// beside it: its status requests answer with status reports that make the library probe
// again and restart reporting, and it may set a mode of its own after ours, so the mode the
// remote ends in is whichever came last. The buttons come through in every mode.
TEST_F(HandsetBesideKernelDriver, LibraryAndKernelDriverShareTheRemote) {
  UhidRemote& remote = addRemote();
  ASSERT_EQ(UhidRemote::driverOf(hidraw[0]), "wiimote") << "hid-wiimote did not bind the virtual remote";
  EXPECT_TRUE(eventually([&] { return remote.opened() && !remote.sentReports().empty(); }))
      << "the kernel driver sent nothing";
  EXPECT_TRUE(remote.waitForQuiet());
  std::size_t kernelCount = remote.sentReports().size();
  std::cout << "kernel driver's set-up:" << describe(remote.sentReports()) << "\n";

  ASSERT_TRUE(handset.init());
  EXPECT_TRUE(remote.waitForQuiet());
  std::vector<SentReport> sent = remote.sentReports();
  std::cout << "then ours and the kernel's replies:"
            << describe(std::vector<SentReport>(sent.begin() + static_cast<long>(kernelCount), sent.end()))
            << "\nthe remote ends with " << modeOf(remote) << "\n";
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonA | WiiButtonHome); });
  EXPECT_TRUE(pollUntil(handset, [&] { return handset.a() && handset.home(); }));
  EXPECT_TRUE(remote.misfitReports().empty()) << describe(remote.misfitReports());
}

// The input devices hid-wiimote makes for a remote, by a part of their name.
std::string inputNodeNamed(const std::string& part) {
  DIR* listing = opendir("/sys/class/input");
  if (listing == nullptr) return "";
  std::string found;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
    std::ifstream name(std::string("/sys/class/input/") + entry->d_name + "/device/name");
    std::string text;
    std::getline(name, text);
    if (text.find(part) != std::string::npos) found = std::string("/dev/input/") + entry->d_name;
  }
  closedir(listing);
  return found;
}

// A program that opens the kernel driver's accelerometer device makes hid-wiimote choose a
// reporting mode of its own, in the middle of ours.
TEST_F(HandsetBesideKernelDriver, KernelDriverSwitchingTheMode) {
  UhidRemote& remote = addRemote();
  ASSERT_EQ(UhidRemote::driverOf(hidraw[0]), "wiimote");
  EXPECT_TRUE(eventually([&] { return remote.opened() && !remote.sentReports().empty(); }));
  EXPECT_TRUE(remote.waitForQuiet());
  ASSERT_TRUE(handset.init());
  EXPECT_TRUE(remote.waitForQuiet());
  remote.with([](SimWiimote& model) {
    model.setButtons(WiiButtonA);
    model.setAccel(0x9A, 0x80, 0x80);
    model.setDot(0, 512, 384, 5);
  });
  ASSERT_TRUE(pollUntil(handset, [&] { return handset.a() && handset.ir1s() == 5; }));
  std::string accelerometer = inputNodeNamed("Accelerometer");
  ASSERT_NE(accelerometer, "") << "hid-wiimote made no accelerometer device";
  int reader = ::open(accelerometer.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::uint8_t mode = 0;
  EXPECT_TRUE(eventually([&] {
    remote.with([&](SimWiimote& model) { mode = model.dataReportId(); });
    return mode == 0x31;
  })) << "data report " << static_cast<int>(mode);
  // Buttons and acceleration go on; the camera's data no longer comes, and the last dot
  // stays as it was.
  remote.with([](SimWiimote& model) { model.setButtons(WiiButtonB); });
  EXPECT_TRUE(pollUntil(handset, [&] { return !handset.a(); }));
  EXPECT_FLOAT_EQ(handset.x(), 1.0f);
  remote.with([](SimWiimote& model) { model.hideDot(0); });
  for (int i = 0; i < 20; ++i) handset.ir1x();
  EXPECT_EQ(handset.ir1s(), 5);
  ::close(reader);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [gtest options] HANDSET_LIBRARY HANDSET2_LIBRARY\n", argv[0]);
    return 2;
  }
  handsetPath = argv[1];
  handset2Path = argv[2];
  return RUN_ALL_TESTS();
}
