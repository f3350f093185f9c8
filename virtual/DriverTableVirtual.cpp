// The driver the virtual herdbridge tries: the Raw Input driver over the simulated Raw Input
// world, each operation holding the world lock for its whole call, so that Java may move the
// virtual mice from any thread while Herdpoint's thread polls. The lock spans the driver's own
// state and event ring too, which on Windows its critical sections guard and which the
// simulator's critical sections only count.
#include "PointerDriver.h"
#include "RawInputDriver.h"
#include "VirtualWorld.h"

namespace {

using Hold = std::lock_guard<std::mutex>;

int32_t init() {
  Hold hold(virtualWorldLock());
  return rawinput::driver.init();
}

void quit() {
  Hold hold(virtualWorldLock());
  rawinput::driver.quit();
}

const char* deviceName(uint32_t index) {
  Hold hold(virtualWorldLock());
  return rawinput::driver.deviceName(index);
}

int32_t pollEvent(PointerEvent* event) {
  Hold hold(virtualWorldLock());
  return rawinput::driver.pollEvent(event);
}

int32_t peekEvent(PointerEvent* event) {
  Hold hold(virtualWorldLock());
  return rawinput::driver.peekEvent(event);
}

const PointerDriver lockedRawInput = {init, quit, deviceName, pollEvent, peekEvent};

}  // namespace

const PointerDriver* const driverTable[] = {&lockedRawInput, nullptr};
