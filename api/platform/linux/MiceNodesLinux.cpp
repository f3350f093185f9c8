// The kernel's event nodes.
#include <fcntl.h>
#include <unistd.h>

#include "MiceNodes.h"

const char* miceNodeDirectory() { return "/dev/input"; }

int openMiceNode(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

long readMiceNode(int fd, void* buffer, unsigned long size) { return ::read(fd, buffer, size); }
