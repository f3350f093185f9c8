#include "SimWorldLock.h"
#include "VirtualWorld.h"

std::mutex& virtualWorldLock() {
  static std::mutex lock;
  return lock;
}

// From the moment herd_virtual is loaded, before the libraries over it run, every platform call
// of the simulated HID bus and evdev holds the world lock.
namespace {
struct GuardSimulators {
  GuardSimulators() { guardSimulatedWorldWith(&virtualWorldLock()); }
} guardSimulators;
}  // namespace
