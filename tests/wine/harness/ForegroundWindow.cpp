/*
 * Opens a topmost popup, asks for the foreground and pumps messages until the window has it or 5
 * seconds pass; the cursor is clipped after that wait. The constructor reports failure only
 * through ready_, so callers test ready() first. The destructor undoes the clip, the window and
 * the class in that order.
 */
#include "ForegroundWindow.h"

namespace {

constexpr const char* windowClass = "HerdpointWineHarnessWindow";
constexpr int windowWidth = 320;
constexpr int windowHeight = 240;
constexpr DWORD foregroundWaitMilliseconds = 5000;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

ForegroundWindow::ForegroundWindow(int left, Cursor cursor) : window_(nullptr), clipsCursor_(cursor == ClipCursorToWindow), ready_(false) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClassInfo = {};
  windowClassInfo.cbSize = sizeof windowClassInfo;
  windowClassInfo.lpfnWndProc = windowProc;
  windowClassInfo.hInstance = instance;
  windowClassInfo.lpszClassName = windowClass;
  if (RegisterClassExA(&windowClassInfo) == 0) return;
  window_ = CreateWindowExA(WS_EX_TOPMOST, windowClass, "Herdpoint Wine harness", WS_POPUP | WS_VISIBLE, left, 0,
                            windowWidth, windowHeight, nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) return;
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
  DWORD start = GetTickCount();
  // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
  while (!isForeground() && GetTickCount() - start < foregroundWaitMilliseconds) {
    pump();
    Sleep(10);
  }
  bool clipped = false;
  if (cursor == ClipCursorToWindow) {
    RECT area;
    GetWindowRect(window_, &area);
    clipped = ClipCursor(&area) != 0;
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    pump();
  }
  ready_ = (clipped || cursor == LeaveCursor) && isForeground();
}

ForegroundWindow::~ForegroundWindow() {
  if (clipsCursor_) ClipCursor(nullptr);
  if (window_ != nullptr) DestroyWindow(window_);
  // A class can be unregistered only once its windows are gone.
  UnregisterClassA(windowClass, GetModuleHandleA(nullptr));
}

void ForegroundWindow::pump() {
  MSG message;
  // With a null window PeekMessageA would take messages of the whole thread, hence the test.
  while (window_ != nullptr && PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
