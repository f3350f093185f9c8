// The kernel's evdev requests.
#include <sys/ioctl.h>

#include "EvdevControl.h"

int evdevControl(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }
