// A thread of herdinput's own (a remote's reader, the mice's drainer or capture): started with
// a body and a name that the system's tools show (/proc/self/task/*/comm on Linux, a
// debugger's thread list on Windows), joined once. One platform file each, its handle in
// NativeThreadState.h.
#ifndef API_PLATFORM_NATIVETHREAD_H
#define API_PLATFORM_NATIVETHREAD_H

#include "NativeThreadState.h"

class NativeThread {
 public:
  using Body = void (*)(void* context);

  NativeThread() = default;
  NativeThread(const NativeThread&) = delete;
  NativeThread& operator=(const NativeThread&) = delete;

  // False when the system gives no thread; the name is cut to what the system keeps.
  bool start(Body body, void* context, const char* name);
  // Waits until the body has returned; does nothing when no thread runs.
  void join();
  bool started() const { return started_; }

 private:
  NativeThreadState state_;
  bool started_ = false;
};

#endif
