// herdinput's event nodes over the simulated evdev: its directory, the open of a node and
// the evdev requests, which the simulator answers on a descriptor of its own and passes to
// the kernel otherwise. Each holds the simulated world's lock for the simulator's part.
#include <sys/ioctl.h>
#include <unistd.h>

#include "EvdevControl.h"
#include "MiceNodes.h"
#include "SimEvdev.h"
#include "SimWorldLock.h"

const char* miceNodeDirectory() {
  SimulatedCallHold hold;
  return evsim::directory().c_str();
}

int openMiceNode(const char* path) {
  SimulatedCallHold hold;
  return evsim::openNode(path);
}

// Under the lock, as the kernel takes a reader's events while no new ones come in.
long readMiceNode(int fd, void* buffer, unsigned long size) {
  SimulatedCallHold hold;
  return ::read(fd, buffer, size);
}

int evdevControl(int fd, unsigned long request, void* argument) {
  {
    SimulatedCallHold hold;
    int result = 0;
    if (evsim::ioctl(fd, request, argument, result)) return result;
  }
  return ::ioctl(fd, request, argument);
}
