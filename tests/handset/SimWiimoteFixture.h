// The simulated remote on its own, driven with literal output reports on a clock of the
// test's own.
#ifndef TESTS_HANDSET_SIMWIIMOTEFIXTURE_H
#define TESTS_HANDSET_SIMWIIMOTEFIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "SimWiimote.h"

inline std::vector<std::uint8_t> output(std::initializer_list<int> leading) {
  std::vector<std::uint8_t> bytes(22, 0);
  std::size_t i = 0;
  for (int value : leading) bytes[i++] = static_cast<std::uint8_t>(value);
  return bytes;
}

// count bytes of a report from an offset, as ints so that a failure prints them as numbers.
inline std::vector<int> bytesOf(const WiiReport& report, std::size_t from, std::size_t count) {
  return std::vector<int>(report.begin() + static_cast<long>(from), report.begin() + static_cast<long>(from + count));
}

class WiimoteTest : public ::testing::Test {
 protected:
  void send(std::initializer_list<int> leading) {
    std::vector<std::uint8_t> bytes = output(leading);
    remote.receiveOutputReport(bytes.data(), bytes.size());
  }

  // The input reports due up to the given time, in order.
  std::vector<WiiReport> takeUntil(std::uint64_t untilMs) {
    std::vector<WiiReport> reports;
    std::uint64_t due = 0;
    while (reports.size() < 100 && remote.nextInputTime(nowMs, due) && due <= untilMs) {
      nowMs = due;
      reports.push_back(remote.takeInputReport(nowMs));
    }
    return reports;
  }

  WiiReport next() {
    std::uint64_t due = 0;
    EXPECT_TRUE(remote.nextInputTime(nowMs, due));
    nowMs = due;
    return remote.takeInputReport(nowMs);
  }

  void programCamera(int mode = 0x03) {
    send({0x13, 0x04});
    send({0x1A, 0x04});
    send({0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08});
    send({0x16, 0x04, 0xB0, 0x00, 0x33, 0x01, mode});
    takeUntil(nowMs);  // the acknowledgements
  }

  SimWiimote remote;
  std::uint64_t nowMs = 1000;
};

#endif
