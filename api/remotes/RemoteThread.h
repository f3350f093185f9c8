// A thread of the core's own: started with a body and a name that the system's tools show
// (/proc/self/task/*/comm on Linux), joined once. One platform file each, its handle in
// RemoteThreadState.h.
#ifndef API_REMOTES_REMOTETHREAD_H
#define API_REMOTES_REMOTETHREAD_H

#include "RemoteThreadState.h"

class RemoteThread {
 public:
  using Body = void (*)(void* context);

  RemoteThread() = default;
  RemoteThread(const RemoteThread&) = delete;
  RemoteThread& operator=(const RemoteThread&) = delete;

  // False when the system gives no thread; the name is cut to what the system keeps.
  bool start(Body body, void* context, const char* name);
  // Waits until the body has returned; does nothing when no thread runs.
  void join();
  bool started() const { return started_; }

 private:
  RemoteThreadState state_;
  bool started_ = false;
};

#endif
