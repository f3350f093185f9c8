// The virtual herdinput's event nodes: those of the simulated evdev in herd_virtual, under the
// world lock. The library is linked with --wrap=ioctl (see CMakeLists.txt), so its ioctl calls
// arrive here: those on a simulated node's descriptor are answered by the simulator, the others
// go to the system.
#include <cstdarg>
#include <sys/ioctl.h>

#include "MiceNodes.h"
#include "SimEvdev.h"
#include "VirtualWorld.h"

namespace {
using Hold = std::lock_guard<std::mutex>;
}

const char* miceNodeDirectory() {
  Hold hold(virtualWorldLock());
  return evsim::directory().c_str();
}

int openMiceNode(const char* path) {
  Hold hold(virtualWorldLock());
  return evsim::openNode(path);
}

extern "C" {

int __real_ioctl(int fd, unsigned long request, ...);

int __wrap_ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  {
    Hold hold(virtualWorldLock());
    int result = 0;
    if (evsim::ioctl(fd, request, argument, result)) return result;
  }
  return __real_ioctl(fd, request, argument);
}

}  // extern "C"
