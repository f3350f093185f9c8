/*
 * The event that ends a wait, and the device listing polled between its slices.
 */
#ifndef API_REMOTES_PLATFORM_WINDOWS_REMOTEWATCHERSTATE_H
#define API_REMOTES_PLATFORM_WINDOWS_REMOTEWATCHERSTATE_H

#include <windows.h>

#include "HidDeviceWatch.h"

struct RemoteWatcherState {
  HANDLE wakeEvent = nullptr;
  HidDeviceWatch listing{HidMatch{0x057E, nullptr, 0}};
};

#endif
