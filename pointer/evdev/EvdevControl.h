// The evdev requests (EVIOC*) on an event node's descriptor, as ioctl makes them: the kernel's
// (platform/linux/EvdevControlLinux.cpp), or the simulated evdev's where the node is one of
// its own (sim/evdev/SimEvdevNodes.cpp).
#ifndef POINTER_EVDEV_EVDEVCONTROL_H
#define POINTER_EVDEV_EVDEVCONTROL_H

// As ioctl(fd, request, argument): its result, -1 with errno set when it fails.
int evdevControl(int fd, unsigned long request, void* argument);

#endif
