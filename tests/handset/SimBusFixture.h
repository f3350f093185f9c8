// Test helpers over the simulated HID bus: a fixture that starts every test on an empty
// bus and fails it on any misuse of a platform call, and report byte helpers.
#ifndef TESTS_HANDSET_SIMBUSFIXTURE_H
#define TESTS_HANDSET_SIMBUSFIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "SimHidBus.h"

// A 22-byte report: the given leading bytes, the rest zero.
inline SimBytes report22(std::initializer_list<int> leading) {
  SimBytes bytes(22, 0);
  std::size_t i = 0;
  for (int value : leading) bytes[i++] = static_cast<std::uint8_t>(value);
  return bytes;
}

inline std::vector<SimBytes> reports22(std::initializer_list<std::initializer_list<int>> all) {
  std::vector<SimBytes> result;
  for (auto leading : all) result.push_back(report22(leading));
  return result;
}

inline std::string hex(const SimBytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

inline std::vector<std::string> hex(const std::vector<SimBytes>& all) {
  std::vector<std::string> result;
  for (const SimBytes& bytes : all) result.push_back(hex(bytes));
  return result;
}

inline void PrintTo(const SimResources& held, std::ostream* out) {
  *out << "{devices " << held.devices << ", events " << held.events << ", lists " << held.lists
       << ", buffers " << held.buffers << "}";
}

class SimBusTest : public ::testing::Test {
 protected:
  void SetUp() override { bus.reset(); }
  void TearDown() override { EXPECT_EQ(bus.misuse(), std::vector<std::string>{}); }

  void expectNothingHeld() { EXPECT_EQ(bus.outstanding(), SimResources{}); }
  void expectSent(std::initializer_list<std::initializer_list<int>> expected) {
    EXPECT_EQ(hex(bus.sentReports()), hex(reports22(expected)));
  }

  SimHidBus& bus = SimHidBus::instance();
};

#endif
