// herdinput's remotes' core over the real kernel: virtual remotes made with /dev/uhid, read
// through hidraw by the core itself (linked in, no JVM). Runs inside the virtual machine as
// root. RemoteCoreOnHidraw expects no kernel driver of the remote's own (hid-generic binds
// it); RemoteCoreBesideKernelDriver expects hid-wiimote loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "RemoteCore.h"
#include "RemoteWatch.h"
#include "UhidRemote.h"

namespace {

constexpr int hidrawLimitMs = 5000;
constexpr std::int64_t readNanos = 200000000;

using Clock = std::chrono::steady_clock;

long long millisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class RemoteCoreOnHidraw : public ::testing::Test {
 protected:
  void TearDown() override {
    for (std::int64_t handle : handles) remoteRelease(handle);
  }

  UhidRemote& addRemote(std::uint16_t productId = UhidRemote::wiimoteProductId) {
    remotes.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01", productId));
    paths.push_back(remotes.back()->waitForHidraw(hidrawLimitMs));
    EXPECT_NE(paths.back(), "");
    return *remotes.back();
  }

  std::int64_t open(const std::string& path) {
    std::int64_t handle = remoteOpen(path.c_str());
    if (handle != 0) handles.push_back(handle);
    return handle;
  }

  // Reads until the record shows our mode with its data, at most limit reads.
  bool readUntilReporting(std::int64_t handle, RemoteRecord& record, std::uint8_t mode, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (remoteRead(handle, record, readNanos) == remoteReadGone) return false;
      if (record.reportId == mode && (record.flags & RemoteHasAcceleration) != 0) return true;
    }
    return false;
  }

  // Reads until the record shows that extension with its data (none: no data), at most 20 s.
  bool readUntilExtension(std::int64_t handle, RemoteRecord& record, RemoteExtensionKind kind) {
    Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < limit) {
      if (remoteRead(handle, record, readNanos) == remoteReadGone) return false;
      bool data = (record.flags & RemoteHasExtensionData) != 0;
      if (record.extension == kind && data == (kind != RemoteExtensionNone)) return true;
    }
    return false;
  }

  std::vector<std::unique_ptr<UhidRemote>> remotes;
  std::vector<std::string> paths;
  std::vector<std::int64_t> handles;
};

TEST_F(RemoteCoreOnHidraw, ListsAndReadsWholeReports) {
  UhidRemote& remote = addRemote();
  ASSERT_NE(UhidRemote::driverOf(paths[0]), "wiimote");
  HidDeviceInfo listed[4];
  ASSERT_EQ(remoteList(listed, 4), 1);
  EXPECT_EQ(std::string(listed[0].path), paths[0]);
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  remote.with([](SimWiimote& model) {
    model.setButtons(WiiButtonA | WiiButtonHome);
    model.setAccel(0x9A, 0x80, 0x80);
    model.setDot(2, 512, 384, 5);
  });
  bool seen = false;
  for (int i = 0; i < 100 && !seen; ++i) {
    ASSERT_EQ(remoteRead(handle, record, readNanos), remoteReadState);
    seen = record.buttons == static_cast<std::uint32_t>(WiiButtonA | WiiButtonHome) && record.dots[2].size == 5;
  }
  ASSERT_TRUE(seen);
  EXPECT_FLOAT_EQ(record.acceleration[0], 1.0f);
  EXPECT_EQ(record.dots[2].x, 512);
  EXPECT_TRUE(std::isnan(record.dots[0].x));
  EXPECT_NE(record.flags & RemoteBatteryKnown, 0u);
  EXPECT_EQ(record.flags & RemoteKernelDriverBound, 0u);
  EXPECT_TRUE(remote.misfitReports().empty());
  // Listed again without being asked, and not opened twice.
  ASSERT_EQ(remoteList(listed, 4), 1);
  EXPECT_EQ(remoteOpen(paths[0].c_str()), 0);
}

// A MotionPlus found by the core's look and started alone; a Nunchuk plugged into its own
// port shows in its data only: the core starts it again passing the Nunchuk through, and
// alone again once the Nunchuk is pulled out.
TEST_F(RemoteCoreOnHidraw, NunchukInAnActiveMotionPlusIsPassedThroughThenAloneAgain) {
  UhidRemote& remote = addRemote();
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  remote.with([](SimWiimote& model) {
    model.setNunchukStick(0x80, 0xE0);
    model.plugMotionPlus();
  });
  ASSERT_TRUE(readUntilExtension(handle, record, RemoteExtensionMotionPlus));
  Clock::time_point plugged = Clock::now();
  remote.with([](SimWiimote& model) { model.plugExtension(); });
  ASSERT_TRUE(readUntilExtension(handle, record, RemoteExtensionMotionPlusNunchuk));
  std::cout << "passing the Nunchuk through " << millisSince(plugged) << " ms after it was plugged in\n";
  bool stick = false;
  for (int i = 0; i < 100 && !stick; ++i) {
    remoteRead(handle, record, readNanos);
    stick = record.extension == RemoteExtensionMotionPlusNunchuk && record.leftStick[1] > 0.9f;
  }
  EXPECT_TRUE(stick) << "the Nunchuk's stick behind the MotionPlus";
  Clock::time_point pulled = Clock::now();
  remote.with([](SimWiimote& model) { model.unplugExtension(); });
  ASSERT_TRUE(readUntilExtension(handle, record, RemoteExtensionMotionPlus));
  std::cout << "alone again " << millisSince(pulled) << " ms after it was pulled out\n";
  bool active = false;
  remote.with([&active](SimWiimote& model) { active = model.motionPlusActive(); });
  EXPECT_TRUE(active);
}

// Four remotes, each read on a thread of its own for two seconds of their 100 Hz: every data
// report of each arrives, in order (each one's X byte is its number).
TEST_F(RemoteCoreOnHidraw, FourRemotesReadAtOnceLoseNoReport) {
  for (int i = 0; i < 4; ++i) addRemote().with([](SimWiimote& model) { model.numberDataReports(true); });
  std::vector<std::int64_t> four;
  for (const std::string& path : paths) four.push_back(open(path));
  for (std::int64_t handle : four) ASSERT_NE(handle, 0);
  std::atomic<int> gaps{0};
  std::atomic<int> counted{0};
  std::vector<std::thread> readers;
  for (std::int64_t handle : four) {
    readers.emplace_back([&, handle] {
      RemoteRecord record = {};
      if (!readUntilReporting(handle, record, 0x33)) {
        ++gaps;
        return;
      }
      int last = -1;
      auto end = Clock::now() + std::chrono::seconds(2);
      while (Clock::now() < end) {
        if (remoteRead(handle, record, readNanos) != remoteReadState) continue;
        if (record.reportId != 0x33) {
          last = -1;  // a status report stops the stream; numbering goes on behind it
          continue;
        }
        int number = static_cast<int>(std::lround((record.acceleration[0] * 104.0f + 512.0f) / 4.0f));
        if (last >= 0 && number != (last + 1) % 256) ++gaps;
        last = number;
        ++counted;
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(gaps.load(), 0);
  EXPECT_GT(counted.load(), 4 * 150);
}

TEST_F(RemoteCoreOnHidraw, RemoteRemovedWhileReadEndsItsReadsOnly) {
  addRemote();
  addRemote();
  std::int64_t kept = open(paths[0]);
  std::int64_t removed = open(paths[1]);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(removed, record, 0x33));
  std::atomic<int> result{99};
  std::thread reader([&] {
    RemoteRecord latest;
    int got;
    while ((got = remoteRead(removed, latest, readNanos)) != remoteReadGone) {
    }
    result = got;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  remotes[1]->destroy();
  reader.join();
  EXPECT_EQ(result.load(), remoteReadGone);
  EXPECT_TRUE(readUntilReporting(kept, record, 0x33));
}

TEST_F(RemoteCoreOnHidraw, CloseOnAnotherThreadEndsAWaitingReadAtOnce) {
  UhidRemote& remote = addRemote();
  std::int64_t handle = open(paths[0]);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  remote.with([](SimWiimote& model) { model.setSilent(true); });
  std::atomic<int> result{99};
  std::thread reader([&] {
    RemoteRecord latest;
    int got;
    while ((got = remoteRead(handle, latest, 10000000000LL)) == remoteReadState) {
    }
    result = got;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto closing = Clock::now();
  remoteClose(handle);
  reader.join();
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing).count();
  EXPECT_EQ(result.load(), remoteReadGone);
  EXPECT_LT(took, 1000);  // a slice of the read and the two reports of close; a loose bound
  // Rumble off, then buttons-only reporting, reach the device (a silent remote takes them in
  // vain); the remote's thread takes them from the kernel a moment after they were written.
  std::vector<SentReport> sent;
  for (int i = 0; i < 100; ++i) {
    sent = remote.sentReports();
    if (sent.size() >= 2 && sent[sent.size() - 2].id == WiiOutRumble && sent.back().id == WiiOutReportingMode) break;
    ::usleep(10000);
  }
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2].id, WiiOutRumble);
  EXPECT_EQ(sent.back().id, WiiOutReportingMode);
}

// What a wait of a minute on another thread gives once end(watcher) is called 100 ms into it.
int longWaitEndedBy(std::int64_t watcher, void (*end)(std::int64_t)) {
  std::atomic<int> result{99};
  std::thread waiting([&] { result = remoteWatch(watcher, 60000000000LL); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  end(watcher);
  waiting.join();
  return result.load();
}

TEST_F(RemoteCoreOnHidraw, WatchWakesWhenARemoteArrivesAndStops) {
  std::int64_t watcher = remoteWatchStart();
  ASSERT_NE(watcher, 0);
  // The nodes of the remotes earlier tests removed may still be leaving.
  int settled = 0;
  for (int i = 0; i < 50 && (settled = remoteWatch(watcher, 100000000)) == 1; ++i) {
  }
  EXPECT_EQ(settled, 0);
  std::thread plug([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    addRemote();
  });
  EXPECT_EQ(remoteWatch(watcher, 5000000000LL), 1);
  plug.join();
  // The node's creation may be followed by its permissions (the attribute changes): let them pass.
  for (int i = 0; i < 50 && remoteWatch(watcher, 100000000) == 1; ++i) {
  }
  EXPECT_EQ(longWaitEndedBy(watcher, remoteWatchStop), -1);
}

// A wake from another thread ends the wait under way, and every later one, and leaves the
// watcher to its stop.
TEST_F(RemoteCoreOnHidraw, WatchWakeEndsTheWaitAndEveryLaterOne) {
  std::int64_t watcher = remoteWatchStart();
  ASSERT_NE(watcher, 0);
  EXPECT_EQ(longWaitEndedBy(watcher, remoteWatchWake), -1);
  EXPECT_EQ(remoteWatch(watcher, 60000000000LL), -1);
  remoteWatchStop(watcher);
  EXPECT_EQ(remoteWatch(watcher, 60000000000LL), -1);
  remoteWatchWake(watcher);  // a stopped watcher: nothing
}

// hid-wiimote binds the remote and writes to it too.
class RemoteCoreBesideKernelDriver : public RemoteCoreOnHidraw {};

// The input devices hid-wiimote makes for the remote whose names hold part.
std::vector<std::string> inputNodesNamed(const std::string& part) {
  std::vector<std::string> found;
  DIR* listing = opendir("/sys/class/input");
  if (listing == nullptr) return found;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
    std::ifstream name(std::string("/sys/class/input/") + entry->d_name + "/device/name");
    std::string text;
    std::getline(name, text);
    if (text.find(part) != std::string::npos) found.push_back(std::string("/dev/input/") + entry->d_name);
  }
  closedir(listing);
  return found;
}

// Another process opens and closes the kernel driver's input devices (each open or close of
// the accelerometer or camera device makes hid-wiimote set its own mode) while the core
// reads: the core marks the record, sets its mode again each time, and its state stays fresh.
TEST_F(RemoteCoreBesideKernelDriver, StateStaysFreshInOurModeWhileTheKernelDriverSwitches) {
  UhidRemote& remote = addRemote();
  ASSERT_EQ(UhidRemote::driverOf(paths[0]), "wiimote");
  EXPECT_TRUE(remote.waitForQuiet());
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  EXPECT_NE(record.flags & RemoteKernelDriverBound, 0u);
  std::vector<std::string> nodes = inputNodesNamed("Accelerometer");
  std::vector<std::string> camera = inputNodesNamed(" IR");
  nodes.insert(nodes.end(), camera.begin(), camera.end());
  ASSERT_FALSE(nodes.empty()) << "hid-wiimote made no accelerometer or camera device";
  pid_t child = fork();
  if (child == 0) {
    for (int round = 0; round < 5; ++round) {
      for (const std::string& node : nodes) {
        int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
        ::usleep(150000);
        if (fd >= 0) ::close(fd);
        ::usleep(150000);
      }
    }
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int otherModes = 0;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (remoteRead(handle, record, readNanos) == remoteReadState && record.reportId != 0x33 && record.reportId >= 0x30) {
      ++otherModes;
    }
  }
  std::cout << "data reports of the kernel's modes read meanwhile: " << otherModes << "\n";
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  remote.with([](SimWiimote& model) {
    model.setButtons(WiiButtonB);
    model.setDot(1, 100, 200, 7);
  });
  bool fresh = false;
  for (int i = 0; i < 200 && !fresh; ++i) {
    remoteRead(handle, record, readNanos);
    fresh = record.reportId == 0x33 && record.buttons == WiiButtonB && record.dots[1].size == 7;
  }
  EXPECT_TRUE(fresh);
  std::uint8_t mode = 0;
  remote.with([&](SimWiimote& model) { mode = model.dataReportId(); });
  EXPECT_EQ(mode, 0x33);
}

// hid-wiimote starts and reads the port and looks for a MotionPlus at 0x04A600FA beside the
// core; its answers reach the core too. Plugged in and pulled out a few times, the Nunchuk is
// identified each time, its data in the extension's mode.
TEST_F(RemoteCoreBesideKernelDriver, NunchukIdentifiedEachTimeThoughTheKernelDriverReadsThePortToo) {
  UhidRemote& remote = addRemote();
  ASSERT_EQ(UhidRemote::driverOf(paths[0]), "wiimote");
  EXPECT_TRUE(remote.waitForQuiet());
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  for (int round = 0; round < 3; ++round) {
    remote.with([](SimWiimote& model) { model.plugExtension(); });
    EXPECT_TRUE(readUntilExtension(handle, record, RemoteExtensionNunchuk)) << "round " << round << ": " << record.extension;
    EXPECT_EQ(record.reportId, 0x37) << "round " << round;
    remote.with([](SimWiimote& model) { model.unplugExtension(); });
    EXPECT_TRUE(readUntilExtension(handle, record, RemoteExtensionNone)) << "round " << round;
  }
}

// hid-wiimote sets the extension port up again whenever a status report shows it changed
// (its first write there switches an active MotionPlus off), and a MotionPlus started makes
// the remote send one. Started by the core beside it, a MotionPlus went off within a few
// milliseconds, and the core's next look 3 s later started it again, for ever: the record's
// extension flapped. Beside hid-wiimote the core leaves the MotionPlus alone.
TEST_F(RemoteCoreBesideKernelDriver, MotionPlusIsLeftToTheKernelDriver) {
  UhidRemote& remote = addRemote();
  ASSERT_EQ(UhidRemote::driverOf(paths[0]), "wiimote");
  EXPECT_TRUE(remote.waitForQuiet());
  remote.with([](SimWiimote& model) { model.plugMotionPlus(); });
  std::int64_t handle = open(paths[0]);
  ASSERT_NE(handle, 0);
  RemoteRecord record = {};
  ASSERT_TRUE(readUntilReporting(handle, record, 0x33));
  Clock::time_point started = Clock::now();
  std::string changes;
  std::uint32_t last = record.extension;
  // Longer than three of the core's looks and two of the driver's own 4 s timer.
  while (millisSince(started) < 10000) {
    if (remoteRead(handle, record, readNanos) != remoteReadState) continue;
    if (record.extension != last) changes += " " + std::to_string(millisSince(started)) + " ms: " +
                                             std::to_string(record.extension);
    last = record.extension;
  }
  EXPECT_EQ(changes, "") << "the record's extension changed";
  EXPECT_EQ(record.extension, static_cast<std::uint32_t>(RemoteExtensionNone));
  EXPECT_EQ(record.reportId, 0x33);
  bool active = true;
  remote.with([&active](SimWiimote& model) { active = model.motionPlusActive(); });
  EXPECT_FALSE(active);
}

}  // namespace
