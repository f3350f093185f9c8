// The remotes' core as herd.input.NativeRemotes reaches it: list the remotes present, open
// any number of them (up to remoteCapacity at once), read, light, rumble, close, release.
#ifndef API_REMOTES_REMOTECORE_H
#define API_REMOTES_REMOTECORE_H

#include <cstdint>

#include "HidDevice.h"
#include "RemoteRecord.h"

constexpr int remoteCapacity = 16;
constexpr std::int32_t remoteListCapacity = 32;

// The paths of the devices with a remote's identifiers that answer a status request, in
// listing order. Those this process has open through the core are listed without being
// asked again; those another library of this process holds are left out.
std::int32_t remoteList(HidDeviceInfo* remotes, std::int32_t capacity);

// 0 when the device cannot be opened, or this process has it open already.
std::int64_t remoteOpen(const char* path);
std::int32_t remoteRead(std::int64_t handle, RemoteRecord& record, std::int64_t timeoutNanos);
bool remoteSetLeds(std::int64_t handle, std::uint32_t leds);
bool remoteSetRumble(std::int64_t handle, bool on);
void remoteClose(std::int64_t handle);
void remoteRelease(std::int64_t handle);

#endif
