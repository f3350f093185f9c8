// A simulated world with one Wii Remote for the handset benchmarks, with the call log off.
#ifndef BENCH_NATIVE_SIMULATEDREMOTE_H
#define BENCH_NATIVE_SIMULATEDREMOTE_H

#include "SimHidBus.h"

// An empty bus with one remote holding a dot, its call log off.
SimWiimote& freshRemote();

// The library's init and disconnect exports over the bus. Disconnect before the next
// freshRemote, whose reset invalidates the link's handles.
bool initHandset();
void disconnectHandset();

#endif
