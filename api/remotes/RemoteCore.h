// The remotes' core as herd.input.NativeRemotes reaches it: list the remotes present, open
// any number of them (up to remoteCapacity at once), read, light, rumble, close, release.
#ifndef API_REMOTES_REMOTECORE_H
#define API_REMOTES_REMOTECORE_H

#include <cstdint>

#include "HidDevice.h"
#include "RemoteMailbox.h"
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

// Starts the handle's own reading thread, which from then on reads the remote into its mailbox:
// remoteRead is not to be called on the handle any more; remoteTake and remoteLatest give
// what it read. False when it runs already or the system gives no thread.
bool remoteStartReading(std::int64_t handle, const char* threadName);
// The mailbox's take and latest (RemoteMailbox.h) on the handle's remote; remoteReadGone for a
// stale handle.
std::int32_t remoteTake(std::int64_t handle, std::int64_t after, RemoteRecord* into, std::int32_t capacity,
                        std::int64_t timeoutNanos, std::int64_t& missed);
std::int32_t remoteLatest(std::int64_t handle, std::int64_t known, RemoteRecord& into, std::int64_t timeoutNanos = 0);
// The mailbox's words (RemoteMailbox.h), for the life of the library; nullptr for a stale handle.
RemoteMailboxWords* remoteMailboxWords(std::int64_t handle);
// Ends the takes waiting on the handle's mailbox now (each gives what it has, maybe 0).
void remoteWakeTakers(std::int64_t handle);
// LEDs and rumble for the reading thread to send between two slices; false for a stale handle.
bool remoteWishLeds(std::int64_t handle, std::uint32_t leds);
bool remoteWishRumble(std::int64_t handle, bool on);

// Sent at once by the calling thread, which waits for its turn at the device.
bool remoteSetLeds(std::int64_t handle, std::uint32_t leds);
bool remoteSetRumble(std::int64_t handle, bool on);
// Rumble off, buttons-only reporting, the device closed; the reading thread, if it runs, is
// waited for (it ends within a read slice).
void remoteClose(std::int64_t handle);
void remoteRelease(std::int64_t handle);

#endif
