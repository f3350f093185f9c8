// The simulated evdev keeps unread input as the kernel does: the cases the kernel test runs
// over uinput (KernelBufferOfAReader), over the simulated mouse of the same axes and buttons.
#include <gtest/gtest.h>

#include <linux/input.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EvdevOverflowCases.h"
#include "SimEvdev.h"

namespace {

input_event motion(uint16_t axis) {
  input_event event = {};
  event.type = EV_REL;
  event.code = axis;
  event.value = 1;
  return event;
}

class SimulatedBufferOfAReader : public ::testing::TestWithParam<EvdevOverflowCase> {
 protected:
  void SetUp() override { evsim::reset(); }
  void TearDown() override { evsim::reset(); }
};

TEST_P(SimulatedBufferOfAReader, KeepsWhatFitsAndAfterAnOverflowTheNewestEvent) {
  const EvdevOverflowCase& c = GetParam();
  evsim::DeviceSpec mouse;
  mouse.name = "Buffer mouse";
  int number = evsim::add(mouse);
  int fd = evsim::openNode(evsim::nodePath(number).c_str());
  ASSERT_GE(fd, 0);
  std::vector<input_event> changes{motion(REL_X)};
  if (c.axes == 2) changes.push_back(motion(REL_Y));
  for (int frame = 0; frame < c.frames; ++frame) evsim::sendFrame(number, changes);
  EXPECT_EQ(readEverything(fd), c.read);
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(UnreadFrames, SimulatedBufferOfAReader, ::testing::ValuesIn(evdevOverflowCases()),
                         [](const ::testing::TestParamInfo<EvdevOverflowCase>& info) { return info.param.name; });

}  // namespace
