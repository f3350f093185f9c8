// Switch off the call logs of the simulated HID bus and Raw Input world (one file each: their
// platform headers do not mix).
#ifndef BENCH_JVM_QUIETSIMULATORS_H
#define BENCH_JVM_QUIETSIMULATORS_H

void quietHidSimulator();
void quietRawInputSimulator();

#endif
