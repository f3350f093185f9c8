// The capture window: a hidden message-only window on the init thread, registered for mouse
// raw input also while the application is in the background, unless herdinput's session
// shares its capture.
#include "EventRing.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

const char className[] = "HerdpointRawInputCatcher";
const char windowTitle[] = "HerdpointRawInputMsgWindow";
constexpr USHORT usagePageGenericDesktop = 1;
constexpr USHORT usageMouse = 2;

}  // namespace

bool setUpCapture() {
  HINSTANCE instance = bound.GetModuleHandleA(nullptr);
  emptyRing();
  // A class registered without the instance could not be unregistered under it later, and
  // would then keep every following init from registering it again.
  if (instance == nullptr) return false;

  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = captureWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className;
  state().classAtom = bound.RegisterClassExA(&windowClass);
  if (state().classAtom == 0) return false;

  state().captureWindow = bound.CreateWindowExA(0, className, windowTitle, WS_OVERLAPPEDWINDOW,
                                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                                CW_USEDEFAULT, HWND_MESSAGE, nullptr, instance, nullptr);
  if (state().captureWindow == nullptr) return false;

  initRingLock();
  // herdinput's session in the process keeps the one registration and shares its input.
  if (joinMiceSession() || registerCaptureWindow()) return true;
  deleteRingLock();
  return false;
}

bool registerCaptureWindow() {
  RAWINPUTDEVICE mice = {};
  mice.usUsagePage = usagePageGenericDesktop;
  mice.usUsage = usageMouse;
  mice.dwFlags = RIDEV_INPUTSINK;
  mice.hwndTarget = state().captureWindow;
  return bound.RegisterRawInputDevices(&mice, 1, sizeof mice) != 0;
}

void removeRegistration() {
  RAWINPUTDEVICE mice = {};
  mice.usUsagePage = usagePageGenericDesktop;
  mice.usUsage = usageMouse;
  mice.dwFlags = RIDEV_REMOVE;
  mice.hwndTarget = nullptr;
  bound.RegisterRawInputDevices(&mice, 1, sizeof mice);
}

void releaseCapture() {
  if (state().captureWindow != nullptr) {
    bound.DestroyWindow(state().captureWindow);
    pumpMessages(state().captureWindow);
    state().captureWindow = nullptr;
  }
  if (state().classAtom != 0) {
    bound.UnregisterClassA(className, bound.GetModuleHandleA(nullptr));
    state().classAtom = 0;
  }
}

void pumpMessages(HWND window) {
  MSG message;
  while (bound.PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
    bound.TranslateMessage(&message);
    bound.DispatchMessageA(&message);
  }
}

LRESULT CALLBACK captureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    readRawInput(reinterpret_cast<HRAWINPUT>(lParam));
  } else if (message == WM_DESTROY) {
    return 0;
  }
  return bound.DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace rawinput
