// One mouse capture for herdinput and herdbridge in one process. Windows keeps one mouse
// raw-input registration per process, so the two libraries would take the input from each
// other; instead herdbridge, at Init, looks for herdinput in the process
// (GetModuleHandleA, then GetProcAddress of miceShareExport) and, while herdinput's session
// runs, takes its input from that session's capture thread rather than registering a window
// of its own. When the session stops, it marks the partner ended, and herdbridge registers its
// own window on its next poll.
#ifndef POINTER_RAWINPUT_MICESHARE_H
#define POINTER_RAWINPUT_MICESHARE_H

#include <stdint.h>

#include "RawInputPlatform.h"

struct MicePartner {
  // Called for every raw mouse packet the session reads, on its capture thread.
  void (*deliver)(HANDLE device, const RAWMOUSE& mouse);
  // Set (atomically) by the session when it stops and forgets the partner.
  int32_t ended;
};

struct MiceShare {
  // Takes the partner on; false when no session runs or another partner is attached.
  bool (*attach)(MicePartner* partner);
  // Lets the partner go; returns once no delivery to it is running.
  void (*detach)(MicePartner* partner);
};

typedef const MiceShare* (*MiceShareLookup)();

constexpr char miceShareModule[] = "herdinput.dll";
constexpr char miceShareExport[] = "HerdinputMiceShare";

#endif
