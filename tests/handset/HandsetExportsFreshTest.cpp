// Each library as it is after loading, before any init: the neutral values, and a rumble
// switched on then that init does not pass on.
#include <cmath>

#include "HandsetLibraries.h"
#include "SimBusFixture.h"

namespace {

class FreshLibraryTest : public SimBusTest, public ::testing::WithParamInterface<HandsetLibrary> {};

TEST_P(FreshLibraryTest, GivesNeutralValuesThenInitLeavesTheRemoteStill) {
  const HandsetLibrary& lib = GetParam();
  HandsetLibrary::Flag buttons[] = {lib.a, lib.b, lib.up, lib.down, lib.left, lib.right,
                                    lib.one, lib.two, lib.minus, lib.plus, lib.home};
  for (HandsetLibrary::Flag button : buttons) EXPECT_EQ(button(nullptr, nullptr), JNI_FALSE);
  EXPECT_TRUE(std::isnan(lib.x(nullptr, nullptr)));
  EXPECT_TRUE(std::isnan(lib.y(nullptr, nullptr)));
  EXPECT_TRUE(std::isnan(lib.z(nullptr, nullptr)));
  EXPECT_EQ(lib.ir1x(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1y(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir2x(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir2y(nullptr, nullptr), 0.0f);
  EXPECT_EQ(lib.ir1s(nullptr, nullptr), 0);
  EXPECT_EQ(lib.ir2s(nullptr, nullptr), 0);
  EXPECT_EQ(lib.disconnect(nullptr, nullptr), JNI_FALSE);
  EXPECT_EQ(lib.vibrate(nullptr, nullptr, JNI_TRUE), JNI_FALSE);
  EXPECT_EQ(lib.vibrate(nullptr, nullptr, 2), JNI_TRUE);  // any non-zero byte is on, already stored
  EXPECT_EQ(bus.totalCalls(), 0u);

  for (int i = 0; i <= lib.index; ++i) bus.addRemote();
  EXPECT_EQ(lib.init(nullptr, nullptr), JNI_TRUE);
  // After a status request to each remote up to its own, mode 0, then the LED report.
  EXPECT_EQ(hex(bus.sentReports().at(static_cast<std::size_t>(lib.index) + 2)), hex(report22({0x11, 0x00})));
  EXPECT_FALSE(bus.remote(lib.index).rumble());
  EXPECT_EQ(lib.disconnect(nullptr, nullptr), JNI_TRUE);
  expectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(Libraries, FreshLibraryTest, ::testing::ValuesIn(handsetLibraries),
                         [](const ::testing::TestParamInfo<HandsetLibrary>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
