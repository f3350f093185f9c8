// Where nothing tells of devices arriving (the simulated bus): no watcher, so the caller
// lists again on its own.
#include "RemoteWatch.h"

bool RemoteWatcher::begin() { return false; }
std::int32_t RemoteWatcher::wait(std::int64_t) { return -1; }
void RemoteWatcher::wake() {}
void RemoteWatcher::end() {}
