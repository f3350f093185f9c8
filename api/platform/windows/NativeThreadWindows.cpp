// Threads over CreateThread, which kernel32 gives without a C runtime, named where the system
// keeps names.
#include "NativeThread.h"
#include "ThreadName.h"

namespace {

DWORD WINAPI runBody(LPVOID start) {
  NativeThreadState* state = static_cast<NativeThreadState*>(start);
  state->body(state->context);
  return 0;
}

}  // namespace

bool NativeThread::start(Body body, void* context, const char* name) {
  if (started_) return false;
  state_.body = body;
  state_.context = context;
  state_.thread = CreateThread(nullptr, 0, runBody, &state_, 0, nullptr);
  if (state_.thread == nullptr) return false;
  nameThread(state_.thread, name);
  started_ = true;
  return true;
}

void NativeThread::join() {
  if (!started_) return;
  WaitForSingleObject(state_.thread, INFINITE);
  CloseHandle(state_.thread);
  state_.thread = nullptr;
  started_ = false;
}
