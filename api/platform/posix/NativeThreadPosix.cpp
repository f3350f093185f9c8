// Threads over pthreads, named with pthread_setname_np (the kernel keeps 15 bytes of a name).
#include <pthread.h>

#include "NativeThread.h"

namespace {

constexpr unsigned nameCapacity = 16;

void* runBody(void* start) {
  NativeThreadState* state = static_cast<NativeThreadState*>(start);
  state->body(state->context);
  return nullptr;
}

}  // namespace

bool NativeThread::start(Body body, void* context, const char* name) {
  if (started_) return false;
  state_.body = body;
  state_.context = context;
  if (pthread_create(&state_.thread, nullptr, runBody, &state_) != 0) return false;
  char shortName[nameCapacity] = {};
  for (unsigned i = 0; i + 1 < nameCapacity && name[i] != '\0'; ++i) shortName[i] = name[i];
  pthread_setname_np(state_.thread, shortName);
  started_ = true;
  return true;
}

void NativeThread::join() {
  if (!started_) return;
  pthread_join(state_.thread, nullptr);
  started_ = false;
}
