// Evdev frames into whole packets: what one frame gives, and the resync after SYN_DROPPED.
#include <gtest/gtest.h>

#include <vector>

#include "MicePackets.h"
#include "MiceRecords.h"

using namespace evdev;

namespace {

input_event at(long seconds, long micros, uint16_t type, uint16_t code, int32_t value) {
  input_event input = {};
  input.input_event_sec = seconds;
  input.input_event_usec = micros;
  input.type = type;
  input.code = code;
  input.value = value;
  return input;
}

input_event in(uint16_t type, uint16_t code, int32_t value) { return at(1, 0, type, code, value); }
input_event report() { return in(EV_SYN, SYN_REPORT, 0); }

class MicePackets : public ::testing::Test {
 protected:
  // The packets the inputs give, in order.
  std::vector<MousePacket> gather(const std::vector<input_event>& inputs) {
    std::vector<MousePacket> packets;
    for (const input_event& input : inputs) {
      MousePacket packet = {};
      FrameStep step = gatherInput(slot, frame, input, packet);
      if (step == FrameStep::Complete) packets.push_back(packet);
      if (step == FrameStep::Resync) resyncs++;
    }
    return packets;
  }

  EvdevSlot slot = {};
  FrameAssembly frame = {};
  int resyncs = 0;
};

struct FrameCase {
  const char* name;
  std::vector<input_event> inputs;
  int32_t dx, dy, wheel, horizontalWheel;
  uint32_t buttons, changed, flags;
};

class OneFrame : public MicePackets, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(OneFrame, GivesOnePacketWithAllOfIt) {
  const FrameCase& c = GetParam();
  std::vector<input_event> inputs = c.inputs;
  inputs.push_back(report());
  std::vector<MousePacket> packets = gather(inputs);
  ASSERT_EQ(1u, packets.size());
  const MousePacket& p = packets[0];
  EXPECT_EQ(c.dx, p.dx);
  EXPECT_EQ(c.dy, p.dy);
  EXPECT_EQ(c.wheel, p.wheel);
  EXPECT_EQ(c.horizontalWheel, p.horizontalWheel);
  EXPECT_EQ(c.buttons, p.buttons);
  EXPECT_EQ(c.changed, p.changed);
  EXPECT_EQ(c.flags, p.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, OneFrame,
    ::testing::Values(
        FrameCase{"BothAxes", {in(EV_REL, REL_X, 5), in(EV_REL, REL_Y, -2)}, 5, -2, 0, 0, 0, 0, 0},
        FrameCase{"ButtonAndBothWheels",
                  {in(EV_KEY, BTN_LEFT, 1), in(EV_REL, REL_WHEEL, -1), in(EV_REL, REL_WHEEL_HI_RES, -120),
                   in(EV_REL, REL_HWHEEL, 1), in(EV_REL, REL_HWHEEL_HI_RES, 120)},
                  0, 0, -1, 1, 0b1, 0b1, 0},
        FrameCase{"SideButtonsWithMotion",
                  {in(EV_MSC, MSC_SCAN, 0x90004), in(EV_KEY, BTN_SIDE, 1), in(EV_KEY, BTN_EXTRA, 1), in(EV_REL, REL_X, 1)},
                  1, 0, 0, 0, 0b11000, 0b11000, 0},
        FrameCase{"AbsolutePosition", {in(EV_ABS, ABS_X, 300), in(EV_ABS, ABS_Y, 0)}, 0, 0, 0, 0, 0, 0,
                  PacketAbsoluteX | PacketAbsoluteY}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST_F(MicePackets, AFrameWithNothingOfAMouseGivesNoPacket) {
  EXPECT_TRUE(gather({in(EV_MSC, MSC_SCAN, 4), in(EV_REL, REL_X, 0), in(EV_KEY, KEY_A, 1), report()}).empty());
}

TEST_F(MicePackets, AutoRepeatAndAHeldButtonPressedAgainChangeNothing) {
  ASSERT_EQ(1u, gather({in(EV_KEY, BTN_RIGHT, 1), report()}).size());
  EXPECT_TRUE(gather({in(EV_KEY, BTN_RIGHT, 2), report(), in(EV_KEY, BTN_RIGHT, 1), report()}).empty());
  std::vector<MousePacket> release = gather({in(EV_KEY, BTN_RIGHT, 0), report()});
  ASSERT_EQ(1u, release.size());
  EXPECT_EQ(0u, release[0].buttons);
  EXPECT_EQ(0b10u, release[0].changed);
}

TEST_F(MicePackets, APacketIsStampedWithItsReportsTimeInNanoseconds) {
  std::vector<MousePacket> packets = gather({at(7, 250, EV_REL, REL_X, 1), at(7, 500, EV_SYN, SYN_REPORT, 0)});
  ASSERT_EQ(1u, packets.size());
  EXPECT_EQ(7000500000, packets[0].timeNanos);
}

TEST_F(MicePackets, AfterSynDroppedTheInputUpToTheNextReportIsDroppedAndTheButtonsAreReadBack) {
  EXPECT_TRUE(gather({in(EV_REL, REL_X, 1), in(EV_SYN, SYN_DROPPED, 0), in(EV_REL, REL_X, 3),
                      in(EV_KEY, BTN_LEFT, 0), report()})
                  .empty());
  EXPECT_EQ(1, resyncs);

  bool pressed[evdevButtonCount] = {true, false, false, false, false};
  MousePacket packet = {};
  ASSERT_TRUE(resynced(slot, frame, pressed, 42, packet));
  EXPECT_EQ(0b1u, packet.buttons);
  EXPECT_EQ(0b1u, packet.changed);
  EXPECT_EQ(PacketAfterLoss, packet.flags);
  EXPECT_EQ(0, packet.dx);

  std::vector<MousePacket> next = gather({in(EV_REL, REL_X, 2), report()});
  ASSERT_EQ(1u, next.size());
  EXPECT_EQ(0u, next[0].flags) << "the loss is told once";
  EXPECT_EQ(0b1u, next[0].buttons);
}

TEST_F(MicePackets, ALossThatChangedNoButtonIsToldWithTheNextPacket) {
  gather({in(EV_SYN, SYN_DROPPED, 0), report()});
  bool pressed[evdevButtonCount] = {};
  MousePacket packet = {};
  EXPECT_FALSE(resynced(slot, frame, pressed, 1, packet));

  std::vector<MousePacket> next = gather({in(EV_REL, REL_Y, 4), report()});
  ASSERT_EQ(1u, next.size());
  EXPECT_EQ(PacketAfterLoss, next[0].flags);
}

}  // namespace
