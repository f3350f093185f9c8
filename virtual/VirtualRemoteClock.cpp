// The remotes' core over the simulated bus runs on the bus's clock, which its waits move on,
// so a read's time-out and the set-up's rounds cost no real time.
#include "RemoteClock.h"
#include "SimHidBus.h"
#include "VirtualWorld.h"

std::int64_t remoteClockMs() {
  std::lock_guard<std::mutex> hold(virtualWorldLock());
  return static_cast<std::int64_t>(SimHidBus::instance().nowMs());
}
