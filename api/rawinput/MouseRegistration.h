// Who holds the process's mouse raw-input registration, read from the table Windows keeps
// (GetRegisteredRawInputDevices): one entry per usage, the last registration winning, so
// another module, a game's raw mouse motion or a removal replaces ours without telling us.
#ifndef API_RAWINPUT_MOUSEREGISTRATION_H
#define API_RAWINPUT_MOUSEREGISTRATION_H

#include "RawInputPlatform.h"

enum class MouseRegistration {
  Ours,     // mouse input goes to our window
  None,     // nobody's: it was removed
  Others,   // another window, or the focus window, gets it
  Unknown,  // the table could not be read
};

MouseRegistration readMouseRegistration(HWND ours);

#endif
