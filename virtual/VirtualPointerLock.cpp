// herdbridge's native methods as the virtual flavour runs them: each holds the world lock of
// herd_virtual for its whole call, so Java may move the virtual mice from any thread while
// the capture thread polls. The library is linked with --wrap for the functions of its
// upper layer (see CMakeLists.txt), so the JNI exports' calls of them arrive here.
#include "PointerApi.h"
#include "VirtualWorld.h"

namespace {
using Hold = std::lock_guard<std::mutex>;
}

extern "C" {

int32_t __real__Z11pointerInitv();
void __real__Z11pointerQuitv();
const char* __real__Z17pointerDeviceNamei(int32_t index);
bool __real__Z16pointerPollEventR12PointerEvent(PointerEvent& event);
bool __real__Z16pointerPeekEventR12PointerEvent(PointerEvent& event);

int32_t __wrap__Z11pointerInitv() {
  Hold hold(virtualWorldLock());
  return __real__Z11pointerInitv();
}

void __wrap__Z11pointerQuitv() {
  Hold hold(virtualWorldLock());
  __real__Z11pointerQuitv();
}

const char* __wrap__Z17pointerDeviceNamei(int32_t index) {
  Hold hold(virtualWorldLock());
  return __real__Z17pointerDeviceNamei(index);
}

bool __wrap__Z16pointerPollEventR12PointerEvent(PointerEvent& event) {
  Hold hold(virtualWorldLock());
  return __real__Z16pointerPollEventR12PointerEvent(event);
}

bool __wrap__Z16pointerPeekEventR12PointerEvent(PointerEvent& event) {
  Hold hold(virtualWorldLock());
  return __real__Z16pointerPeekEventR12PointerEvent(event);
}

}  // extern "C"
