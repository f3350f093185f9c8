// The simulated worlds behind gesture.VirtualDevices, each put back to empty by reset, and
// the one lock that guards both of them.
#ifndef VIRTUAL_VIRTUALWORLD_H
#define VIRTUAL_VIRTUALWORLD_H

#include <mutex>

void resetVirtualHid();
void resetVirtualPointer();

// The simulators are plain single-threaded code, but the libraries over them may run on
// several threads (each handset library on one of its own, herdbridge on its capture thread)
// while Java moves the devices from yet another, as on a real system. Every entry into a
// simulated world holds this lock: each platform call of the simulated HID bus and evdev
// (handed over in VirtualWorldLock.cpp), each operation of herdbridge's driver
// (DriverTableVirtual.cpp) and each method of gesture.VirtualDevices. The simulated platform
// calls never wait in real time, so holding it is brief.
std::mutex& virtualWorldLock();

#endif
