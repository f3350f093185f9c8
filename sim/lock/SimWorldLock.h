// The lock a simulator holds for each of its platform calls, so that the libraries over it may
// call from several threads while another thread changes the simulated world. There is none
// until one is handed over: the unit tests run on one thread; the virtual flavour hands over
// its world lock (virtual/VirtualWorldLock.cpp).
#ifndef SIM_LOCK_SIMWORLDLOCK_H
#define SIM_LOCK_SIMWORLDLOCK_H

#include <mutex>

// Every later platform call of the simulators holds lock; null: none.
void guardSimulatedWorldWith(std::mutex* lock);
// The lock handed over, or null.
std::mutex* simulatedWorldLock();

// Held for the whole of one platform call of a simulator.
class SimulatedCallHold {
 public:
  SimulatedCallHold();
  ~SimulatedCallHold();
  SimulatedCallHold(const SimulatedCallHold&) = delete;
  SimulatedCallHold& operator=(const SimulatedCallHold&) = delete;

 private:
  std::mutex* held_;
};

#endif
