#include "VirtualWorld.h"

std::mutex& virtualWorldLock() {
  static std::mutex lock;
  return lock;
}
