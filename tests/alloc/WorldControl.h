// The simulated worlds of the virtual-devices flavour, as the allocation test sets them up
// (one file per world: their platform headers do not mix).
#ifndef TESTS_ALLOC_WORLDCONTROL_H
#define TESTS_ALLOC_WORLDCONTROL_H

// An empty HID bus with one remote that holds two dots and a pressed button.
void startStreamingRemote();
void plugExtension();
void holdHidInput(bool held);
int openHidResources();

// An empty Raw Input world with this many mice.
void resetMice(int count);
// `packets` relative motions of one mouse, posted to the capture window.
void postMotion(int mouse, int packets);
void unplugMouse(int mouse);

#endif
