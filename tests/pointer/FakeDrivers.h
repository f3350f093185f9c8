// Three programmable drivers that make up driverTable in the upper layer's tests.
#ifndef TESTS_POINTER_FAKEDRIVERS_H
#define TESTS_POINTER_FAKEDRIVERS_H

#include <deque>
#include <string>
#include <vector>

#include "PointerDriver.h"

constexpr int fakeDriverCount = 3;

struct FakeDriverState {
  int32_t initResult = 0;
  std::vector<std::string> names;  // deviceName(i) gives names[i], null beyond
  std::deque<PointerEvent> events;
  int inits = 0;
  int quits = 0;
  int polls = 0;
  int peeks = 0;
  std::vector<uint32_t> askedNames;
  std::vector<PointerEvent> eventsHandedIn;  // the event record as each poll received it
};

extern FakeDriverState fakeDrivers[fakeDriverCount];
extern const PointerDriver fakeDriverRecords[fakeDriverCount];

// Back to drivers that find nothing and have never been called.
void resetFakeDrivers();

#endif
