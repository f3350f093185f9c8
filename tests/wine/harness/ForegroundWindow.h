// A visible window of the harness that holds the foreground, normally with the cursor
// clipped to it and placed at its centre. Wine delivers raw mouse input only while one of its windows
// is in the foreground: to that window's process, and to other processes registered with
// RIDEV_INPUTSINK.
#ifndef TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H
#define TESTS_WINE_HARNESS_FOREGROUNDWINDOW_H

#include <windows.h>

class ForegroundWindow {
 public:
  enum Cursor { ClipCursorToWindow, LeaveCursor };

  // The window's left edge on the screen; its top is 0. LeaveCursor neither clips nor
  // moves the cursor, so that taking the foreground makes no pointer motion.
  ForegroundWindow(int left, Cursor cursor);
  ForegroundWindow(const ForegroundWindow&) = delete;
  ForegroundWindow& operator=(const ForegroundWindow&) = delete;
  ~ForegroundWindow();

  // True when the window exists, is the foreground window and (if asked) the cursor is
  // clipped to it.
  bool ready() const { return ready_; }

  bool isForeground() const { return window_ != nullptr && GetForegroundWindow() == window_; }

  // Dispatches the pending messages of this window only (not those of other windows of
  // the thread, which their owners pump).
  void pump();

 private:
  HWND window_;
  bool clipsCursor_;
  bool ready_;
};

#endif
