// The whole pointer library over a fresh simulated Raw Input world. After each test the
// library has quit and the world must hold nothing and have seen no misuse.
#ifndef TESTS_POINTER_RAWINPUTFIXTURE_H
#define TESTS_POINTER_RAWINPUTFIXTURE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PointerApi.h"
#include "SimRawInput.h"

inline bool operator==(const PointerEvent& a, const PointerEvent& b) {
  return a.type == b.type && a.device == b.device && a.item == b.item && a.value == b.value &&
         a.minval == b.minval && a.maxval == b.maxval;
}

inline void PrintTo(const PointerEvent& e, std::ostream* out) {
  *out << "{type " << e.type << ", device " << e.device << ", item " << e.item << ", value "
       << e.value << ", minval " << e.minval << ", maxval " << e.maxval << "}";
}

inline PointerEvent absMotion(int32_t device, int32_t axis, int32_t value) {
  return PointerEvent{EventAbsMotion, device, axis, value, 0, 0};
}
inline PointerEvent relMotion(int32_t device, int32_t axis, int32_t value) {
  return PointerEvent{EventRelMotion, device, axis, value, 0, 0};
}
inline PointerEvent button(int32_t device, int32_t item, int32_t pressed) {
  return PointerEvent{EventButton, device, item, pressed, 0, 0};
}
inline PointerEvent scroll(int32_t device, int32_t direction) {
  return PointerEvent{EventScroll, device, 0, direction, 0, 0};
}
inline PointerEvent disconnect(int32_t device) {
  return PointerEvent{EventDisconnect, device, 0, 0, 0, 0};
}

// A HID mouse's raw-input name; number tells mice apart.
inline std::string hidMouseName(int number) {
  return "\\\\?\\HID#VID_046D&PID_C0" + std::to_string(10 + number) +
         "#7&2f1a&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
}

class RawInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pointerQuit();
    rawsim::reset();
  }

  void TearDown() override {
    pointerQuit();
    EXPECT_EQ(rawsim::leftovers(), "");
    for (const std::string& problem : rawsim::problems()) ADD_FAILURE() << problem;
  }

  // Every event the library hands out until it has none.
  static std::vector<PointerEvent> drain() {
    std::vector<PointerEvent> events;
    PointerEvent event;
    while (events.size() < 5000 && pointerPollEvent(event)) events.push_back(event);
    return events;
  }

  // The events of count polls; polls that find none add nothing.
  static std::vector<PointerEvent> pollTimes(int count) {
    std::vector<PointerEvent> events;
    PointerEvent event;
    for (int i = 0; i < count; ++i) {
      if (pointerPollEvent(event)) events.push_back(event);
    }
    return events;
  }

  static std::vector<HANDLE> addMice(int count) {
    std::vector<HANDLE> mice;
    for (int i = 0; i < count; ++i) mice.push_back(rawsim::addMouse(hidMouseName(i)));
    return mice;
  }
};

#endif
