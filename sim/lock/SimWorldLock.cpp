/*
 * Shares one pointer to a mutex owned elsewhere; each hold keeps its own copy, so it unlocks what
 * it locked.
 */
#include "SimWorldLock.h"

namespace {
std::mutex* worldLock = nullptr;
}

void guardSimulatedWorldWith(std::mutex* lock) { worldLock = lock; }

std::mutex* simulatedWorldLock() { return worldLock; }

SimulatedCallHold::SimulatedCallHold() : held_(worldLock) {
  if (held_ != nullptr) held_->lock();
}

SimulatedCallHold::~SimulatedCallHold() {
  if (held_ != nullptr) held_->unlock();
}
