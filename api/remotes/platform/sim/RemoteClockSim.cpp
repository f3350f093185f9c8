// The remotes' core over the simulated bus runs on the bus's clock, which its waits move on,
// so a read's time-out and the set-up's rounds cost no real time. Read under the lock the
// bus's own calls hold (the virtual world's, or none in a test on one thread).
#include <chrono>
#include <thread>

#include "RemoteClock.h"
#include "SimHidBus.h"
#include "SimWorldLock.h"

std::int64_t remoteClockMs() {
  SimulatedCallHold hold;
  return static_cast<std::int64_t>(SimHidBus::instance().nowMs());
}

void remoteIdlePause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
