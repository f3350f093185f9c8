// Where the system cannot tell (Windows keeps no list of a process's device handles that a
// library could read cheaply; the simulated bus has no driver): nothing is known.
#include "RemoteHost.h"

bool remoteKernelDriverBound(const char*) { return false; }
bool remoteHeldByProcess(const char*) { return false; }
