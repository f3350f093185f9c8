// The remotes' core over the simulated bus: every handle a test opens is released at its
// end, and reports helpers read until the set-up has gone quiet.
#ifndef TESTS_REMOTES_REMOTECOREFIXTURE_H
#define TESTS_REMOTES_REMOTECOREFIXTURE_H

#include <cmath>
#include <string>
#include <vector>

#include "../handset/SimBusFixture.h"
#include "RemoteCore.h"
#include "RemoteSetup.h"
#include "WiimoteProtocol.h"

class RemoteCoreTest : public SimBusTest {
 protected:
  void TearDown() override {
    for (std::int64_t handle : handles) remoteRelease(handle);
    SimBusTest::TearDown();
  }

  std::vector<std::string> listed() {
    HidDeviceInfo remotes[remoteListCapacity];
    std::int32_t count = remoteList(remotes, remoteListCapacity);
    std::vector<std::string> paths;
    for (std::int32_t i = 0; i < count; ++i) paths.push_back(remotes[i].path);
    return paths;
  }

  std::int64_t openFirst() {
    std::vector<std::string> paths = listed();
    if (paths.empty()) return 0;
    return open(paths[0]);
  }

  std::int64_t open(const std::string& path) {
    std::int64_t handle = remoteOpen(path.c_str());
    if (handle != 0) handles.push_back(handle);
    return handle;
  }

  // Reads n reports (or time-outs) of 100 ms each; the last record read stays in record.
  void readReports(std::int64_t handle, int n) {
    for (int i = 0; i < n; ++i) remoteRead(handle, record, 100000000);
  }

  // The memory writes sent: location and first data byte, in order.
  std::vector<std::pair<std::uint32_t, int>> memoryWrites() const {
    std::vector<std::pair<std::uint32_t, int>> writes;
    for (const SimBytes& report : bus.sentReports()) {
      if (report[0] != WiiOutWriteMemory) continue;
      std::uint32_t location = (static_cast<std::uint32_t>(report[1] & ~WiiFlagRumble) << 24) | (report[2] << 16) |
                               (report[3] << 8) | report[4];
      writes.emplace_back(location, report[6]);
    }
    return writes;
  }

  unsigned sent(std::uint8_t reportId, int byte1 = -1, int byte2 = -1) const {
    unsigned count = 0;
    for (const SimBytes& report : bus.sentReports()) {
      if (report[0] == reportId && (byte1 < 0 || report[1] == byte1) && (byte2 < 0 || report[2] == byte2)) ++count;
    }
    return count;
  }

  unsigned readsOf(std::uint32_t location) const {
    unsigned count = 0;
    for (const SimBytes& report : bus.sentReports()) {
      std::uint32_t at = (static_cast<std::uint32_t>(report[1] & ~WiiFlagRumble) << 24) | (report[2] << 16) |
                         (report[3] << 8) | report[4];
      if (report[0] == WiiOutReadMemory && at == location) ++count;
    }
    return count;
  }

  // The stick of a Nunchuk (Y 0xE0) or Classic Controller (left Y 63) that the record shows
  // passed through an active MotionPlus; nothing to check for the MotionPlus alone.
  void expectPassedThroughStick() const {
    if (record.extension == RemoteExtensionMotionPlusNunchuk) {
      EXPECT_NEAR(record.leftStick[1], 1.0f, 0.05f);
    }
    if (record.extension == RemoteExtensionMotionPlusClassic) {
      EXPECT_NEAR(record.leftStick[1], 30.0f / 32.0f, 0.05f);
    }
  }

  std::vector<std::int64_t> handles;
  RemoteRecord record = {};
};

#endif
