// A visible window of the harness that holds the foreground, with the cursor clipped to
// it and placed at its centre. Wine delivers raw mouse input only while one of its windows
// is in the foreground: to that window's process, and to other processes registered with
// RIDEV_INPUTSINK.
#ifndef TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H
#define TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H

#include <windows.h>

class ForegroundWindow {
 public:
  // The window's left edge on the screen; its top is 0.
  explicit ForegroundWindow(int left);
  ForegroundWindow(const ForegroundWindow&) = delete;
  ForegroundWindow& operator=(const ForegroundWindow&) = delete;
  ~ForegroundWindow();

  // True when the window exists, is the foreground window and the cursor is clipped to it.
  bool ready() const { return ready_; }

  bool isForeground() const { return window_ != nullptr && GetForegroundWindow() == window_; }

  // Dispatches the pending messages of this window only (not those of other windows of
  // the thread, which their owners pump).
  void pump();

 private:
  HWND window_;
  bool ready_;
};

#endif
