#include "FakeDrivers.h"

FakeDriverState fakeDrivers[fakeDriverCount];

namespace {

template <int Index>
struct FakeDriver {
  static int32_t init() {
    ++fakeDrivers[Index].inits;
    return fakeDrivers[Index].initResult;
  }
  static void quit() { ++fakeDrivers[Index].quits; }
  static const char* deviceName(uint32_t index) {
    FakeDriverState& state = fakeDrivers[Index];
    state.askedNames.push_back(index);
    return index < state.names.size() ? state.names[index].c_str() : nullptr;
  }
  static int32_t pollEvent(PointerEvent* event) {
    FakeDriverState& state = fakeDrivers[Index];
    ++state.polls;
    state.eventsHandedIn.push_back(*event);
    if (!copyNext(state, event)) return 0;
    state.events.pop_front();
    return 1;
  }
  static int32_t peekEvent(PointerEvent* event) {
    FakeDriverState& state = fakeDrivers[Index];
    ++state.peeks;
    return copyNext(state, event) ? 1 : 0;
  }
  static constexpr PointerDriver record() { return {init, quit, deviceName, pollEvent, peekEvent}; }

 private:
  // Like the Raw Input driver's disconnect, write only what the event carries: a queued
  // event whose item is -1 sets only type and device.
  static bool copyNext(const FakeDriverState& state, PointerEvent* event) {
    if (state.events.empty()) return false;
    const PointerEvent& next = state.events.front();
    if (next.item == -1) {
      event->type = next.type;
      event->device = next.device;
    } else {
      *event = next;
    }
    return true;
  }
};

}  // namespace

const PointerDriver fakeDriverRecords[fakeDriverCount] = {
    FakeDriver<0>::record(), FakeDriver<1>::record(), FakeDriver<2>::record()};

const PointerDriver* const driverTable[] = {&fakeDriverRecords[0], &fakeDriverRecords[1],
                                            &fakeDriverRecords[2], nullptr};

void resetFakeDrivers() {
  for (FakeDriverState& state : fakeDrivers) state = FakeDriverState();
}
