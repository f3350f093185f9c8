// Test helpers over the simulated HID bus: a fixture that starts every test on an empty
// bus and fails it on any misuse of a platform call.
#ifndef TESTS_HANDSET_SIMBUSFIXTURE_H
#define TESTS_HANDSET_SIMBUSFIXTURE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ReportBytes.h"
#include "SimHidBus.h"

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
