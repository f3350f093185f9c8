// The simulated worlds behind gesture.VirtualDevices, each put back to empty by reset.
#ifndef VIRTUAL_VIRTUALWORLD_H
#define VIRTUAL_VIRTUALWORLD_H

void resetVirtualHid();
void resetVirtualPointer();

#endif
