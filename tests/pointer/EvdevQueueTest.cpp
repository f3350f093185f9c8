// The evdev driver's translation and queue without a device: the ring's bound and order,
// and the events that input events of a slot stand for.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "EvdevDriver.h"

using namespace evdev;

namespace {

input_event inputOf(std::uint16_t type, std::uint16_t code, std::int32_t value) {
  input_event input = {};
  input.type = type;
  input.code = code;
  input.value = value;
  return input;
}

std::vector<PointerEvent> takeAll() {
  std::vector<PointerEvent> events;
  PointerEvent event;
  while (takeEvdevEvent(event)) events.push_back(event);
  return events;
}

class EvdevQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    emptyEvdevQueue();
    state().deviceCount = 2;
    state().devices[1] = EvdevSlot{};
    state().devices[1].fd = -1;  // no device: its key state cannot be read
    state().devices[1].minX = -10;
    state().devices[1].maxX = 10;
    state().devices[1].minY = 0;
    state().devices[1].maxY = 99;
  }
  void TearDown() override { state().deviceCount = 0; }
};

TEST_F(EvdevQueueTest, HoldsTheNewest1023InOrder) {
  for (int i = 0; i < 1025; ++i) queueEvdevEvent(PointerEvent{EventRelMotion, 0, 0, i, 0, 0});
  std::vector<PointerEvent> events = takeAll();
  ASSERT_EQ(events.size(), 1023u);
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].value, static_cast<int>(i) + 2);
}

// A full queue drops motion, oldest first; a button, wheel or disconnect event only when
// nothing else is queued. Here our own queue overflows, not the kernel's buffer: no SYN_DROPPED
// says so, and a lost release would leave the button down.
TEST_F(EvdevQueueTest, AFullQueueDropsMotionBeforeAnythingElse) {
  const PointerEvent press{EventButton, 0, 2, 1, 0, 0};
  const PointerEvent release{EventButton, 0, 2, 0, 0, 0};
  const PointerEvent step{EventScroll, 1, 0, -1, 0, 0};
  const PointerEvent gone{EventDisconnect, 1, 0, 0, 0, 0};
  queueEvdevEvent(press);
  for (int i = 0; i < 1100; ++i) queueEvdevEvent(PointerEvent{i % 2 ? EventAbsMotion : EventRelMotion, 0, 0, i, 0, 0});
  for (const PointerEvent& event : {release, step, gone}) queueEvdevEvent(event);

  std::vector<PointerEvent> events = takeAll();
  ASSERT_EQ(events.size(), 1023u);  // 1104 queued: the first 81 motion events went
  EXPECT_EQ(events[0].type, press.type);
  EXPECT_EQ(events[1].value, 81);
  EXPECT_EQ(events[1019].value, 1099);
  EXPECT_EQ(events[1020].value, release.value);
  EXPECT_EQ(events[1021].type, step.type);
  EXPECT_EQ(events[1022].type, gone.type);

  for (int i = 0; i < 1025; ++i) queueEvdevEvent(PointerEvent{EventButton, 0, 0, i, 0, 0});
  queueEvdevEvent(PointerEvent{EventRelMotion, 0, 0, 7, 0, 0});
  events = takeAll();
  ASSERT_EQ(events.size(), 1023u);  // nothing but buttons: the oldest went, then the motion
  EXPECT_EQ(events.front().value, 2);
  EXPECT_EQ(events.back().value, 1024);
}

struct TranslationCase {
  input_event input;
  std::vector<std::array<int, 6>> expected;  // type, device, item, value, minval, maxval
};

// Translates each case's input in turn on slot 1 and compares what it queued.
template <std::size_t n>
void runCases(const TranslationCase (&cases)[n]) {
  for (const TranslationCase& c : cases) {
    translateEvdevEvent(1, c.input);
    std::vector<std::array<int, 6>> got;
    for (const PointerEvent& e : takeAll()) got.push_back({e.type, e.device, e.item, e.value, e.minval, e.maxval});
    EXPECT_EQ(got, c.expected) << "type " << c.input.type << " code " << c.input.code << " value " << c.input.value;
  }
}

TEST_F(EvdevQueueTest, Translation) {
  const TranslationCase cases[] = {
      {inputOf(EV_REL, REL_X, 0), {}},
      {inputOf(EV_REL, REL_WHEEL, 0), {}},
      {inputOf(EV_REL, REL_WHEEL, -3), {{EventScroll, 1, 0, -1, 0, 0}}},
      {inputOf(EV_REL, REL_HWHEEL, 1), {}},
      {inputOf(EV_ABS, ABS_X, -10), {{EventAbsMotion, 1, 0, -10, -10, 10}}},
      {inputOf(EV_ABS, ABS_Y, 0), {{EventAbsMotion, 1, 1, 0, 0, 99}}},
      {inputOf(EV_ABS, ABS_PRESSURE, 5), {}},
      {inputOf(EV_KEY, BTN_EXTRA, 1), {{EventButton, 1, 4, 1, 0, 0}}},
      {inputOf(EV_KEY, BTN_EXTRA, 0), {{EventButton, 1, 4, 0, 0, 0}}},
      {inputOf(EV_KEY, BTN_EXTRA, 0), {}},  // no change: already reported
      {inputOf(EV_KEY, BTN_LEFT, 2), {}},
      {inputOf(EV_KEY, BTN_TOUCH, 1), {}},
      {inputOf(EV_SYN, SYN_REPORT, 0), {}},
      // After SYN_DROPPED nothing until the next SYN_REPORT, then input again.
      {inputOf(EV_SYN, SYN_DROPPED, 0), {}},
      {inputOf(EV_REL, REL_X, 4), {}},
      {inputOf(EV_KEY, BTN_RIGHT, 1), {}},
      {inputOf(EV_SYN, SYN_REPORT, 0), {}},
      {inputOf(EV_REL, REL_X, 4), {{EventRelMotion, 1, 0, 4, 0, 0}}},
  };
  runCases(cases);
}

// A touchscreen without a left button: touch down and up are button 0.
TEST_F(EvdevQueueTest, TouchIsTheLeftButtonWithoutOne) {
  state().devices[1].touchIsLeft = true;
  const TranslationCase cases[] = {
      {inputOf(EV_KEY, BTN_TOUCH, 1), {{EventButton, 1, 0, 1, 0, 0}}},
      {inputOf(EV_KEY, BTN_TOUCH, 0), {{EventButton, 1, 0, 0, 0, 0}}},
      {inputOf(EV_KEY, BTN_RIGHT, 1), {{EventButton, 1, 1, 1, 0, 0}}},
  };
  runCases(cases);
}

}  // namespace
