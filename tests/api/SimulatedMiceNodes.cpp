// The event nodes of the simulated evdev for the tests of MiceHub, which run on one thread
// (no world lock), and the ioctl wrapper the test program is linked with (--wrap=ioctl).
#include <cstdarg>

#include "MiceNodes.h"
#include "SimEvdev.h"

const char* miceNodeDirectory() { return evsim::directory().c_str(); }

int openMiceNode(const char* path) { return evsim::openNode(path); }

extern "C" {

int __real_ioctl(int fd, unsigned long request, ...);

int __wrap_ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  int result = 0;
  if (evsim::ioctl(fd, request, argument, result)) return result;
  return __real_ioctl(fd, request, argument);
}

}  // extern "C"
