// gesture.VirtualDevices.reset: both simulated worlds back to empty.
#include "VirtualJni.h"
#include "VirtualWorld.h"

VIRTUAL_EXPORT(void, reset) {
  WorldHold hold;
  resetVirtualHid();
  resetVirtualPointer();
}
