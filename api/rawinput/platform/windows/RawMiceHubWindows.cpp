// The session on Windows: a capture thread of its own that owns the capture window
// (RawMiceCapture.h) and sleeps in MsgWaitForMultipleObjects until input or a stop comes.
// Each round that leaves records waiting signals an event that collectMice waits on beside
// its wake-up.
//
// Windows keeps one mouse raw-input registration per process, and the last to register wins:
// herdbridge shares this session's capture instead (MiceShare.h), but a game's own raw mouse
// input takes it. While no input comes the thread looks at the registration every
// watchMillis (watchRegistration): a loss is reported, a removal undone.
#include <windows.h>

#include <initializer_list>

#include "MiceHub.h"
#include "NativeThread.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"
#include "RawMice.h"
#include "RawMiceCapture.h"
#include "RecordWriter.h"

using namespace rawinput;

namespace {

typedef DWORD(WINAPI* MsgWaitFunction)(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD millis,
                                       DWORD wakeMask);
typedef BOOL(WINAPI* IsWow64Function)(HANDLE process, BOOL* wow64);

MsgWaitFunction msgWait;
RawHeaderLayout bufferLayout = RawHeaderLayout::Native;

// How long the capture thread waits without input before it looks at the registration.
constexpr DWORD watchMillis = 250;

NativeThread captureThread;
HANDLE stopEvent, inputEvent, wakeEvent, readyEvent;
bool running;
bool captureReady;

template <typename Function>
Function lookUp(const char* library, const char* name) {
  HMODULE module = LoadLibraryA(library);
  FARPROC address = module != nullptr ? GetProcAddress(module, name) : nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// A 32-bit process on 64-bit Windows gets the 64-bit header layout from GetRawInputBuffer.
RawHeaderLayout detectBufferLayout() {
  if (sizeof(void*) == 8) return RawHeaderLayout::Native;
  IsWow64Function isWow64 = lookUp<IsWow64Function>("kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  if (isWow64 != nullptr && isWow64(GetCurrentProcess(), &wow64) && wow64) return RawHeaderLayout::Wide64;
  return RawHeaderLayout::Native;
}

void capture(void*) {
  captureReady = openCaptureWindow();
  SetEvent(readyEvent);
  if (!captureReady) return;
  for (;;) {
    DWORD woke = msgWait(1, &stopEvent, FALSE, watchMillis, QS_ALLINPUT);
    bool pending = false;
    if (woke == WAIT_OBJECT_0 + 1) {
      pending = runCaptureRound(bufferLayout);
    } else if (woke == WAIT_TIMEOUT) {
      pending = watchRegistration();
    } else {
      break;
    }
    if (pending) SetEvent(inputEvent);
  }
  closeCaptureWindow();
}

void closeEvents() {
  for (HANDLE* event : {&stopEvent, &inputEvent, &wakeEvent, &readyEvent}) {
    if (*event != nullptr) CloseHandle(*event);
    *event = nullptr;
  }
}

void endSession() {
  if (captureThread.started()) {
    SetEvent(stopEvent);
    captureThread.join();
  }
  closeEvents();
  bound.DeleteCriticalSection(&rawMiceLock);
  resetRawMice();
  running = false;
}

DWORD timeoutMillis(int64_t timeoutNanos) {
  if (timeoutNanos < 0) return INFINITE;
  int64_t millis = (timeoutNanos + 999999) / 1000000;
  return millis >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(millis);
}

}  // namespace

bool startMice() {
  if (running || !bindFunctions()) return false;
  if (msgWait == nullptr) msgWait = lookUp<MsgWaitFunction>("user32.dll", "MsgWaitForMultipleObjects");
  if (msgWait == nullptr) return false;
  bufferLayout = detectBufferLayout();
  stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  inputEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  wakeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  readyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  bound.InitializeCriticalSection(&rawMiceLock);
  running = true;
  resetRawMice();
  if (stopEvent == nullptr || inputEvent == nullptr || wakeEvent == nullptr || readyEvent == nullptr) {
    endSession();
    return false;
  }
  // The mice present now; the capture thread then adds those that arrive.
  addPresentMice();
  if (!captureThread.start(capture, nullptr, "herd-mice")) {
    endSession();
    return false;
  }
  WaitForSingleObject(readyEvent, INFINITE);
  if (!captureReady) {
    endSession();
    return false;
  }
  return true;
}

int32_t collectMice(uint8_t* buffer, uint32_t capacity, int64_t timeoutNanos) {
  if (!running) return -1;
  RecordWriter writer(buffer, capacity);
  for (;;) {
    {
      RawMiceHold hold;
      ResetEvent(inputEvent);
      writeRawMice(writer);
    }
    if (writer.count() > 0 || timeoutNanos == 0) return writer.count();
    HANDLE events[2] = {inputEvent, wakeEvent};
    DWORD woke = WaitForMultipleObjects(2, events, FALSE, timeoutMillis(timeoutNanos));
    if (woke == WAIT_OBJECT_0 + 1) {
      ResetEvent(wakeEvent);
      timeoutNanos = 0;
    } else if (woke != WAIT_OBJECT_0) {
      return 0;
    }
  }
}

void wakeMice() {
  if (wakeEvent != nullptr) SetEvent(wakeEvent);
}

void stopMice() {
  if (running) endSession();
}

const int32_t* miceWaitingCount() { return rawMiceWaitingCount(); }

// Raw Input reaches only the window's thread: a collection never reads it itself.
const int32_t* miceStreaming() {
  static const int32_t never = 0;
  return &never;
}

// Raw Input comes in the capture thread's batches: no pace to set.
void setMiceStreamingPace(int64_t) {}

uint32_t miceDropped() {
  if (!running) return 0;
  RawMiceHold hold;
  return rawMiceDropped();
}

const char* mouseName(int32_t id) {
  if (!running) return nullptr;
  RawMiceHold hold;
  return rawMouseName(id);
}

const char* mousePath(int32_t id) {
  if (!running) return nullptr;
  RawMiceHold hold;
  return rawMousePath(id);
}

// Raw Input names no serial number; the path tells two mice of one model apart.
const char* mouseSerial(int32_t id) {
  if (!running) return nullptr;
  RawMiceHold hold;
  return rawMousePath(id) != nullptr ? "" : nullptr;
}
