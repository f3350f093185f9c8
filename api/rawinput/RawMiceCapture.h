// The capture window of the Windows session and one round of reading it: a hidden
// message-only window registered for mouse raw input also in the background and for device
// arrival and removal (RIDEV_DEVNOTIFY); raw input read in batches with GetRawInputBuffer,
// then the messages still waiting (WM_INPUT the buffer no longer holds, since PeekMessage took
// them first, and WM_INPUT_DEVICE_CHANGE) dispatched to the window procedure. Everything runs
// on the thread that opened the window, and holds the session lock around RawMice.
#ifndef API_RAWINPUT_RAWMICECAPTURE_H
#define API_RAWINPUT_RAWMICECAPTURE_H

#include "RawInputBlocks.h"
#include "RawInputPlatform.h"

// The session lock; initialised and deleted by the session's owner.
extern CRITICAL_SECTION rawMiceLock;

struct RawMiceHold {
  RawMiceHold();
  ~RawMiceHold();
  RawMiceHold(const RawMiceHold&) = delete;
  RawMiceHold& operator=(const RawMiceHold&) = delete;
};

// Reports every mouse listed now as added, unless known; the caller holds the session lock or
// is alone.
void addPresentMice();

// Creates the window and registers it, and lets herdbridge share the capture (MiceShare.h);
// false (with nothing left) when either fails.
bool openCaptureWindow();
// Ends the sharing, removes the registration, destroys the window and unregisters its class.
void closeCaptureWindow();

// Reads what has come: the buffered raw input in the given header layout, then the messages.
// True when records wait for a collection.
bool runCaptureRound(RawHeaderLayout layout);

// Looks at who holds the process's mouse registration, for the capture thread to call while
// no input comes. Taken by another party (a game's raw mouse motion, herdbridge, another
// library): the loss is reported once and the registration left to it, which registered on
// purpose. Removed (nobody's): registered again, the mice that went meanwhile removed and
// those that came added, and a loss reported before is ended. True when records wait.
bool watchRegistration();

#endif
