// The Windows library's unload: a static object whose destructor runs when the DLL is
// detached, and releases what may be released then (releaseAtUnload) unless the process is
// ending.
#include "DllLifetime.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

struct UnloadRelease {
  ~UnloadRelease() {
    if (!processIsEnding()) releaseAtUnload();
  }
};

UnloadRelease unloadRelease;

}  // namespace

}  // namespace rawinput
