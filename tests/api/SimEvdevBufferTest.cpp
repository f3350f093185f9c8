// The simulated evdev keeps unread input as the kernel does: the cases the kernel test runs
// over uinput (KernelBufferOfAReader), over the simulated mouse of the same axes and buttons.
#include <gtest/gtest.h>

#include <linux/input.h>
#include <unistd.h>

#include <string>

#include "EvdevOverflowCases.h"
#include "SimEvdev.h"

namespace {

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
  input_event motion = {};
  motion.type = EV_REL;
  motion.code = REL_X;
  motion.value = 1;
  for (int frame = 0; frame < c.frames; ++frame) evsim::sendFrame(number, {motion});
  EXPECT_EQ(readEverything(fd), c.read);
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(UnreadFrames, SimulatedBufferOfAReader, ::testing::ValuesIn(evdevOverflowCases()),
                         [](const ::testing::TestParamInfo<EvdevOverflowCase>& info) { return info.param.name; });

}  // namespace
