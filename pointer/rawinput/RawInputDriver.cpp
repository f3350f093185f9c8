// The Raw Input driver's operations and its unplug probe.
#include "RawInputDriver.h"

#include "EventRing.h"
#include "RawInputBinding.h"

namespace rawinput {

DriverState driverState;

namespace {

int32_t init() {
  state().deviceCount = 0;
  if (!bindFunctions()) return 0;
  listDevices();
  // Without a mouse there is nothing to capture, and nothing is set up.
  if (state().deviceCount == 0) return 0;
  if (!setUpCapture()) {
    releaseCapture();
    state().deviceCount = 0;
  }
  return state().deviceCount;
}

void quit() {
  // A shared capture is the session's: leaving it must not silence the session.
  if (!leaveMiceSession()) removeRegistration();
  releaseCapture();
  state().deviceCount = 0;
  deleteRingLock();
}

const char* deviceName(uint32_t index) {
  if (index >= static_cast<uint32_t>(state().deviceCount)) return nullptr;
  return state().devices[index].name;
}

// The oldest event through look, which takes it or leaves it queued; when none is queued, the
// window's messages are pumped and look tries once more.
bool findQueued(bool (*look)(PointerEvent&), PointerEvent& event) {
  followMiceSession();
  if (look(event)) return true;
  // The lock is not held while pumping: dispatching queues events under it.
  pumpMessages(state().captureWindow);
  return look(event);
}

int32_t pollEvent(PointerEvent* event) {
  if (findQueued(takeEvent, *event)) return 1;
  return probeUnplug(event);
}

int32_t peekEvent(PointerEvent* event) {
  if (findQueued(peekRingEvent, *event)) return 1;
  if (probeUnplug(event) == 0) return 0;
  // The probe has forgotten the mouse: its disconnect waits in the (empty) ring for the
  // pollEvent that takes it.
  RingLock hold;
  queueEvent(*event);
  return 1;
}

}  // namespace

const PointerDriver driver = {init, quit, deviceName, pollEvent, peekEvent};

void releaseAtUnload() { deleteRingLock(); }

int32_t probeUnplug(PointerEvent* event) {
  ++state().probeCursor;
  if (state().probeCursor >= static_cast<uint32_t>(state().deviceCount)) state().probeCursor = 0;
  DeviceSlot& slot = state().devices[state().probeCursor];
  HANDLE handle = slotHandle(slot);
  if (handle == nullptr) return 0;
  UINT size = 0;
  if (bound.GetRawInputDeviceInfoA(handle, RIDI_DEVICEINFO, nullptr, &size) != static_cast<UINT>(-1)) {
    return 0;
  }
  forgetSlotHandle(slot);
  event->type = EventDisconnect;
  event->device = static_cast<int32_t>(state().probeCursor);
  return 1;
}

}  // namespace rawinput
