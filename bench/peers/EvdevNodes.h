// The event devices of the machine as the plain evdev readers of the benchmarks find them.
#ifndef BENCH_PEERS_EVDEVNODES_H
#define BENCH_PEERS_EVDEVNODES_H

#include <string>
#include <vector>

// Every /dev/input/eventN.
std::vector<std::string> eventNodes();

// The event device of that name opened without blocking; -1 when there is none.
int openEventNodeByName(const char* name);

// Reads away whatever the device has queued.
void drainEventNode(int fd);

#endif
