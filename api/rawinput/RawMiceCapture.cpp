#include "RawMiceCapture.h"

#include "MiceClock.h"
#include "MouseRegistration.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"
#include "RawMice.h"
#include "RawMiceShare.h"

using namespace rawinput;

CRITICAL_SECTION rawMiceLock;

RawMiceHold::RawMiceHold() { bound.EnterCriticalSection(&rawMiceLock); }
RawMiceHold::~RawMiceHold() { bound.LeaveCriticalSection(&rawMiceLock); }

namespace {

const char className[] = "HerdinputRawInputCatcher";
constexpr USHORT usagePageGenericDesktop = 1;
constexpr USHORT usageMouse = 2;
// Room for a few hundred mouse packets a read; a faster flood takes more reads of one round.
constexpr UINT batchBytes = 16 * 1024;

HWND window;
ATOM atom;
bool registrationLost;
union {
  RAWINPUT aligned;
  unsigned char bytes[batchBytes];
} batch;

void deliverBlock(const RawMouseBlock& block, void* time) {
  rawMouseInput(block.device, block.mouse, *static_cast<int64_t*>(time));
  shareRawMouse(block.device, block.mouse);
}

void readBufferedInput(RawHeaderLayout layout) {
  for (;;) {
    UINT size = sizeof batch;
    UINT count = bound.GetRawInputBuffer(&batch.aligned, &size, sizeof(RAWINPUTHEADER));
    if (count == 0 || count == static_cast<UINT>(-1)) return;
    int64_t now = monotonicNanos();
    RawMiceHold hold;
    readRawInputBlocks(batch.bytes, sizeof batch, count, layout, deliverBlock, &now);
  }
}

void readOneInput(HRAWINPUT input) {
  union {
    RAWINPUT packet;
    unsigned char bytes[256];
  } data;
  UINT size = sizeof data;
  UINT got = bound.GetRawInputData(input, RID_INPUT, data.bytes, &size, sizeof(RAWINPUTHEADER));
  if (got == static_cast<UINT>(-1) || got < sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE)) return;
  if (data.packet.header.dwType != RIM_TYPEMOUSE) return;
  int64_t now = monotonicNanos();
  RawMiceHold hold;
  rawMouseInput(data.packet.header.hDevice, data.packet.data.mouse, now);
  shareRawMouse(data.packet.header.hDevice, data.packet.data.mouse);
}

LRESULT CALLBACK sessionWindowProc(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    readOneInput(reinterpret_cast<HRAWINPUT>(lParam));
  } else if (message == WM_INPUT_DEVICE_CHANGE) {
    HANDLE device = reinterpret_cast<HANDLE>(lParam);
    RawMiceHold hold;
    if (wParam == GIDC_ARRIVAL) rawMouseArrived(device);
    if (wParam == GIDC_REMOVAL) rawMouseRemoved(device);
    return 0;
  }
  return bound.DefWindowProcA(target, message, wParam, lParam);
}

void pumpMessages() {
  MSG message;
  while (bound.PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
    bound.TranslateMessage(&message);
    bound.DispatchMessageA(&message);
  }
}

bool registerMice(DWORD flags, HWND target) {
  RAWINPUTDEVICE mice = {};
  mice.usUsagePage = usagePageGenericDesktop;
  mice.usUsage = usageMouse;
  mice.dwFlags = flags;
  mice.hwndTarget = target;
  return bound.RegisterRawInputDevices(&mice, 1, sizeof mice) != 0;
}

void listed(const RAWINPUTDEVICELIST& entry) {
  if (entry.dwType == RIM_TYPEMOUSE) rawMouseArrived(entry.hDevice);
}

// Device changes went to nobody while the registration was not ours.
void catchUpOnDevices() {
  RawMiceHold hold;
  rawMiceRemoveGone();
  addPresentMice();
}

void reportCapture(bool held) {
  registrationLost = !held;
  RawMiceHold hold;
  rawCaptureChanged(held, monotonicNanos());
}

void destroyWindow() {
  if (window != nullptr) {
    bound.DestroyWindow(window);
    pumpMessages();
    window = nullptr;
  }
  if (atom != 0) {
    bound.UnregisterClassA(className, bound.GetModuleHandleA(nullptr));
    atom = 0;
  }
}

}  // namespace

void addPresentMice() { listRawInputDevices(listed); }

bool openCaptureWindow() {
  HINSTANCE instance = bound.GetModuleHandleA(nullptr);
  if (instance == nullptr) return false;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = sessionWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  atom = bound.RegisterClassExA(&windowClass);
  if (atom != 0) {
    window = bound.CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  }
  registrationLost = false;
  if (window != nullptr && registerMice(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY, window)) {
    openMiceShare();
    return true;
  }
  destroyWindow();
  return false;
}

void closeCaptureWindow() {
  // herdbridge, if it shared the capture, registers for itself at its next poll.
  closeMiceShare();
  // Another party's registration is its own to remove; one that cannot be read is taken for ours.
  if (readMouseRegistration(window) != MouseRegistration::Others) registerMice(RIDEV_REMOVE, nullptr);
  destroyWindow();
}

bool runCaptureRound(RawHeaderLayout layout) {
  readBufferedInput(layout);
  pumpMessages();
  RawMiceHold hold;
  return rawMicePending();
}

bool watchRegistration() {
  switch (readMouseRegistration(window)) {
    case MouseRegistration::Ours:
      if (registrationLost) reportCapture(true);
      break;
    case MouseRegistration::Others:
      if (!registrationLost) reportCapture(false);
      break;
    case MouseRegistration::None:
      if (!registerMice(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY, window)) break;
      catchUpOnDevices();
      if (registrationLost) reportCapture(true);
      break;
    case MouseRegistration::Unknown:
      break;
  }
  RawMiceHold hold;
  return rawMicePending();
}
