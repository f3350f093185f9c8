/*
 * Loads the library three times in one process and compares what Init returns: first without Quit,
 * then while the leftovers of that load are still there, then after they are removed. The loads
 * affect each other through state that outlives the DLL: the capture window, its class and the
 * process's raw-input registration.
 */
#include "PointerUnload.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "Check.h"
#include "FakeJniEnv.h"
#include "JniLibrary.h"
#include "PointerExports.h"

namespace {

constexpr const char* captureClass = "HerdpointRawInputCatcher";

// The window the mouse raw-input registration sends to, or null when there is none.
HWND registeredMouseTarget() {
  UINT count = 0;
  // With a null array the call only stores the number of entries in count, which sizes the vector.
  GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
  std::vector<RAWINPUTDEVICE> devices(count);
  if (count == 0 || GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE)) ==
                        static_cast<UINT>(-1)) {
    return nullptr;
  }
  for (const RAWINPUTDEVICE& device : devices) {
    // Page 1, usage 2 is the HID mouse; the table keeps one entry per usage, so the first match is
    // the only one.
    if (device.usUsagePage == 1 && device.usUsage == 2) return device.hwndTarget;
  }
  return nullptr;
}

bool classRegistered() {
  WNDCLASSEXA info = {};
  info.cbSize = sizeof info;
  return GetClassInfoExA(GetModuleHandleA(nullptr), captureClass, &info) != 0;
}

// Init, and Quit when it found mice, on a fresh load; the result of Init.
jint initOnFreshLoad(const std::string& libraryPath, bool quit) {
  JniLibrary library(libraryPath);
  PointerExports pointer(library);
  // -2 equals neither 0 nor a mouse count, so the caller's check fails.
  if (!pointer.complete()) return -2;
  FakeJniEnv jni;
  jint count = pointer.init(jni.env(), nullptr);
  if (quit && count > 0) pointer.quit(jni.env(), nullptr);
  library.unload();
  return count;
}

void removeWhatTheLibraryLeft(HWND window) {
  // DestroyWindow sends messages to the window procedure synchronously, and the old one lies in
  // unloaded code, so it is replaced first. The class can be unregistered only once its window is
  // gone.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  DestroyWindow(window);
  UnregisterClassA(captureClass, GetModuleHandleA(nullptr));
  // RIDEV_REMOVE needs a null target; naming a window makes the call fail.
  RAWINPUTDEVICE removal = {1, 2, RIDEV_REMOVE, nullptr};
  RegisterRawInputDevices(&removal, 1, sizeof removal);
}

}  // namespace

void checkUnloadWithoutQuit(const std::string& libraryPath, int mice) {
  jint first = initOnFreshLoad(libraryPath, false);
  check(first == mice, "Init before the unload without Quit finds the mice");
  if (first <= 0) return;

  HWND window = FindWindowExA(HWND_MESSAGE, nullptr, captureClass, nullptr);
  HWND target = registeredMouseTarget();
  bool registered = classRegistered();
  std::printf("after an unload without Quit: capture window %s, mouse registration %s, class %s\n",
              window != nullptr ? "still there" : "gone",
              target == nullptr ? "gone" : target == window ? "still aimed at that window" : "aimed elsewhere",
              registered ? "still registered" : "gone");
  check(window != nullptr && target == window && registered,
        "an unload without Quit leaves the window, the registration aimed at it and the class");

  check(initOnFreshLoad(libraryPath, true) == 0, "Init after an unload without Quit returns 0: the class is taken");
  if (window != nullptr) removeWhatTheLibraryLeft(window);
  check(registeredMouseTarget() == nullptr && !classRegistered(), "the harness removed what the library left");
  check(initOnFreshLoad(libraryPath, true) == mice, "Init works again once that is removed");
}
