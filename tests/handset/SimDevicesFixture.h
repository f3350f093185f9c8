// A fixture over the simulated HID devices (SimHidDevices): every test starts with no devices
// and fails on any call on a handle that is not open.
#ifndef TESTS_HANDSET_SIMDEVICESFIXTURE_H
#define TESTS_HANDSET_SIMDEVICESFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportBytes.h"
#include "SimHidDevices.h"

class SimDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { world.reset(); }
  void TearDown() override { EXPECT_EQ(world.misuse(), std::vector<std::string>{}); }

  // The output reports written, each at its own length.
  void expectSent(std::initializer_list<std::initializer_list<int>> expected) {
    EXPECT_EQ(hex(world.sentReports()), hex(reportsAtOwnLength(expected)));
  }

  SimHidDevices& world = SimHidDevices::instance();
};

#endif
