// The session's side of the capture it shares with herdbridge (MiceShare.h): the partner it
// feeds, guarded by a lock of its own that a partner's detach can take whether the session
// runs or not.
#ifndef API_RAWINPUT_RAWMICESHARE_H
#define API_RAWINPUT_RAWMICESHARE_H

#include "MiceShare.h"

// Partners may attach from now on.
void openMiceShare();
// The partner, if any, is marked ended and forgotten; none may attach until the next open.
void closeMiceShare();
// Hands one raw packet to the partner, if one is attached.
void shareRawMouse(HANDLE device, const RAWMOUSE& mouse);

// The export herdbridge looks up.
extern "C" const MiceShare* HerdinputMiceShare();

#endif
