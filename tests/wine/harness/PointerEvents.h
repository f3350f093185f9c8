// Events taken from herdbridge's PollEvent into FakeJniEnv event objects, and the checks of
// what one round of X input produced.
#ifndef TESTS_WINE_HARNESS_POINTEREVENTS_H
#define TESTS_WINE_HARNESS_POINTEREVENTS_H

#include <string>
#include <vector>

#include "FakeJniEnv.h"
#include "PointerExports.h"

enum EventType { EventAbsMotion = 0, EventRelMotion = 1, EventButton = 2, EventScroll = 3, EventDisconnect = 4 };

struct PolledEvent {
  int type;
  int device;
  int item;
  int value;
  int minval;
  int maxval;
  bool fieldsInOrder;  // all six fields written, in the order type ... maxval
};

// An event that is not motion: a button or a wheel step.
struct DiscreteEvent {
  int type;
  int item;
  int value;
  bool operator==(const DiscreteEvent& other) const {
    return type == other.type && item == other.item && value == other.value;
  }
};

// What one round of input must produce on one mouse: the relative motion per axis (summed,
// since the system may merge motion reports) and the buttons and wheel steps in order.
struct ExpectedInput {
  int motionX;
  int motionY;
  std::vector<DiscreteEvent> discrete;
};

// Calls PollEvent until it returns false, appending every event taken.
void pollAvailable(const PointerExports& pointer, FakeJniEnv& jni, std::vector<PolledEvent>& events);

// True once the events hold everything expected (extra events are judged by checkInput).
bool holdsExpected(const std::vector<PolledEvent>& events, const ExpectedInput& expected);

// Checks the events against the expectation: all of device `device`, relative motion only,
// motion before the first button, the exact discrete sequence, minval and maxval 0.
void checkInput(const std::vector<PolledEvent>& events, const ExpectedInput& expected, int device,
                const std::string& round);

#endif
