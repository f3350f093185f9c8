// A visible window of the harness that holds the foreground, with the cursor clipped to
// it and placed at its centre. Wine delivers raw mouse input only to a process whose window
// is in the foreground.
#ifndef TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H
#define TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H

#include <windows.h>

class ForegroundWindow {
 public:
  ForegroundWindow();
  ForegroundWindow(const ForegroundWindow&) = delete;
  ForegroundWindow& operator=(const ForegroundWindow&) = delete;
  ~ForegroundWindow();

  // True when the window exists, is the foreground window and the cursor is clipped to it.
  bool ready() const { return ready_; }

  // Dispatches the pending messages of this window only (not those of other windows of
  // the thread, which their owners pump).
  void pump();

 private:
  HWND window_;
  bool ready_;
};

#endif
