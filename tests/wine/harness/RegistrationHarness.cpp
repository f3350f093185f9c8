// What Wine does with the process's raw-input registration table, the one the simulated Raw
// Input world models: two registrations of the mouse usage (the last wins), a removal that
// names a window (refused) and one that does not (it empties the table for everyone), a sink
// without a window (refused), a table read into too small an array, and whether registering
// with RIDEV_DEVNOTIFY announces the devices present: Wine 8 posts nothing (Windows, and Wine
// from 8.3 on, post GIDC_ARRIVAL for each, which the session's listing already covers).
//
//   registration_harness
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Check.h"

namespace {

int arrivals;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT_DEVICE_CHANGE && wParam == GIDC_ARRIVAL) ++arrivals;
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND messageWindow(const char* className) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
  return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
}

BOOL registerMice(DWORD flags, HWND target) {
  RAWINPUTDEVICE mice = {1, 2, flags, target};
  return RegisterRawInputDevices(&mice, 1, sizeof mice);
}

std::vector<RAWINPUTDEVICE> table() {
  UINT count = 0;
  GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
  std::vector<RAWINPUTDEVICE> entries(count);
  if (count == 0) return entries;
  UINT got = GetRegisteredRawInputDevices(entries.data(), &count, sizeof(RAWINPUTDEVICE));
  entries.resize(got == static_cast<UINT>(-1) ? 0 : got);
  return entries;
}

void pumpFor(DWORD milliseconds) {
  DWORD begin = GetTickCount();
  MSG message;
  while (GetTickCount() - begin < milliseconds) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
}

}  // namespace

int main() {
  HWND first = messageWindow("FirstParty");
  HWND second = messageWindow("SecondParty");
  check(first != nullptr && second != nullptr, "two windows");

  check(registerMice(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY, first) == TRUE, "the first party registers");
  std::vector<RAWINPUTDEVICE> one = table();
  check(one.size() == 1 && one[0].hwndTarget == first &&
            one[0].dwFlags == static_cast<DWORD>(RIDEV_INPUTSINK | RIDEV_DEVNOTIFY),
        "the table holds the first party's entry with its flags");
  pumpFor(300);
  std::printf("registering with RIDEV_DEVNOTIFY posted %d GIDC_ARRIVAL for the devices present\n", arrivals);
  check(arrivals == 0, "Wine 8 announces no device present at the registration");

  check(registerMice(0, second) == TRUE, "the second party registers the same usage");
  std::vector<RAWINPUTDEVICE> replaced = table();
  check(replaced.size() == 1 && replaced[0].hwndTarget == second && replaced[0].dwFlags == 0,
        "the last registration replaced the first: one entry, the second party's");

  SetLastError(0);
  check(registerMice(RIDEV_REMOVE, second) == FALSE, "a removal that names a window is refused");
  check(GetLastError() == ERROR_INVALID_PARAMETER, "with ERROR_INVALID_PARAMETER");
  check(table().size() == 1, "and leaves the entry");
  SetLastError(0);
  check(registerMice(RIDEV_INPUTSINK, nullptr) == FALSE, "a sink without a window is refused");
  check(GetLastError() == ERROR_INVALID_PARAMETER, "with ERROR_INVALID_PARAMETER");

  RAWINPUTDEVICE both[2] = {{1, 2, 0, first}, {1, 6, 0, first}};
  check(RegisterRawInputDevices(both, 2, sizeof both[0]) == TRUE, "mouse and keyboard registered at once");
  RAWINPUTDEVICE small[1];
  UINT count = 1;
  SetLastError(0);
  UINT got = GetRegisteredRawInputDevices(small, &count, sizeof small[0]);
  check(got == static_cast<UINT>(-1) && count == 2, "too small an array fails and is told the count needed");
  check(GetLastError() == ERROR_INSUFFICIENT_BUFFER, "with ERROR_INSUFFICIENT_BUFFER");
  RAWINPUTDEVICE keyboardGone = {1, 6, RIDEV_REMOVE, nullptr};
  check(RegisterRawInputDevices(&keyboardGone, 1, sizeof keyboardGone) == TRUE, "the keyboard entry removed");

  check(registerMice(RIDEV_REMOVE, nullptr) == TRUE, "a removal without a window succeeds, whoever registered");
  check(table().empty(), "the table is empty: every party is silenced");
  check(registerMice(RIDEV_REMOVE, nullptr) == TRUE, "a removal from the empty table succeeds too");

  DestroyWindow(first);
  DestroyWindow(second);
  return finish("registration_harness");
}
