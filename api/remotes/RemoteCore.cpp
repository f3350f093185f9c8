/*
 * Gives each open remote a handle into a fixed table and runs the calls on it between the table's
 * enter and leave; a stale handle leaves the caller's preset failure value in place. A remote is
 * read either by the calling thread through its session, or by its own reading thread, whose
 * mailbox the take and latest calls copy from. Opening and closing hold the turn on the paths, so
 * that the check for a path already open cannot race with a change to that set.
 */
#include "RemoteCore.h"

#include "HandleTable.h"
#include "HidPath.h"
#include "RemoteHost.h"
#include "RemoteMailbox.h"
#include "RemoteReader.h"
#include "RemoteSession.h"
#include "WiimoteProbe.h"

namespace {

constexpr std::uint16_t remoteVendorId = 0x057E;
constexpr std::uint16_t remoteProductIds[] = {0x0306, 0x0330};
constexpr HidMatch remoteMatch = {remoteVendorId, remoteProductIds, 2};

// One handle's remote: its session, and the thread of its own that may read it.
struct OpenRemote {
  RemoteSession session;
  RemoteMailbox mailbox;
  // Stays declared after the two members it is given: members are built in this order and
  // destroyed in reverse.
  RemoteReader reader{session, mailbox};
};

struct Core {
  HandleTable<OpenRemote, remoteCapacity> sessions;
  // Keeps the set of open paths still while one is checked and claimed.
  RemoteTurn paths;
};

// Built when the library loads: the DLLs build their statics without guards.
Core coreState;

Core& core() { return coreState; }

bool openHere(const char* path) {
  bool found = false;
  core().sessions.forEach([&](OpenRemote& remote) { found = found || remote.session.holds(path); });
  return found;
}

bool answers(const char* path) {
  HidDevice device;
  if (!hidOpenPath(device, path)) return false;
  bool answered = wiimoteAnswers(device);
  hidClose(device);
  return answered;
}

// Runs a call on the handle's remote, if it has one.
template <typename Call>
bool withRemote(std::int64_t handle, Call call) {
  // With no remote for the handle the call is not run and there is nothing to leave; otherwise
  // each enter is paired with the leave below.
  OpenRemote* remote = core().sessions.enter(handle);
  if (remote == nullptr) return false;
  call(*remote);
  core().sessions.leave(handle);
  return true;
}

template <typename Call>
bool withSession(std::int64_t handle, Call call) {
  return withRemote(handle, [&](OpenRemote& remote) { call(remote.session); });
}

}  // namespace

std::int32_t remoteList(HidDeviceInfo* remotes, std::int32_t capacity) {
  HidDeviceInfo present[remoteListCapacity];
  std::int32_t count = hidListDevices(remoteMatch, present, remoteListCapacity);
  // The count is cut to the array's size so that the loop stays inside it: 40 devices found would
  // become 32.
  if (count > remoteListCapacity) count = remoteListCapacity;
  std::int32_t listed = 0;
  for (std::int32_t i = 0; i < count && listed < capacity; ++i) {
    // The turn covers only the look at the open paths; the status request below is made without
    // it, so opens and closes need not wait for a device's answer.
    core().paths.takeForWrite();
    bool ours = openHere(present[i].path);
    core().paths.give();
    // The order matters: a path open here skips both tests, and a device held by another library
    // is dropped before the probe would open it.
    if (!ours && (remoteHeldByProcess(present[i].path) || !answers(present[i].path))) continue;
    remotes[listed++] = present[i];
  }
  return listed;
}

std::int64_t remoteOpen(const char* path) {
  HidDeviceInfo present[remoteListCapacity];
  std::int32_t count = hidListDevices(remoteMatch, present, remoteListCapacity);
  std::uint16_t productId = 0;
  for (std::int32_t i = 0; i < count && i < remoteListCapacity; ++i) {
    if (hidSamePath(present[i].path, path)) productId = present[i].productId;
  }
  // Still 0 when no listed device has this path, so a path outside the two known product ids is
  // refused before anything is opened.
  if (productId == 0) return 0;
  // Held until the function returns, over the check, the claim and the session's open; otherwise
  // two threads could both find the path free and open it twice.
  RemoteTurnHeld held(core().paths, true);
  if (openHere(path) || remoteHeldByProcess(path)) return 0;
  OpenRemote* remote = nullptr;
  std::int64_t handle = core().sessions.claim(remote);
  if (handle == 0) return 0;
  if (!remote->session.open(path, productId, remoteKernelDriverBound(path))) {
    core().sessions.free(handle);
    return 0;
  }
  remote->mailbox.reset();  // nothing of the slot's last remote is given out
  return handle;
}

std::int32_t remoteRead(std::int64_t handle, RemoteRecord& record, std::int64_t timeoutNanos) {
  std::int32_t result = remoteReadGone;
  // The division drops the fraction: 1,999,999 ns becomes 1 ms, and anything under 1,000,000 ns
  // becomes 0.
  withSession(handle, [&](RemoteSession& session) { result = session.read(record, timeoutNanos / 1000000); });
  return result;
}

bool remoteSetLeds(std::int64_t handle, std::uint32_t leds) {
  bool sent = false;
  withSession(handle, [&](RemoteSession& session) { sent = session.setLeds(leds); });
  return sent;
}

bool remoteSetRumble(std::int64_t handle, bool on) {
  bool sent = false;
  withSession(handle, [&](RemoteSession& session) { sent = session.setRumble(on); });
  return sent;
}

bool remoteStartReading(std::int64_t handle, const char* threadName) {
  bool started = false;
  withRemote(handle, [&](OpenRemote& remote) {
    if (!remote.reader.running()) started = remote.reader.start(threadName);
  });
  return started;
}

std::int32_t remoteTake(std::int64_t handle, std::int64_t after, RemoteRecord* into, std::int32_t capacity,
                        std::int64_t timeoutNanos, std::int64_t& missed) {
  std::int32_t result = remoteReadGone;
  missed = 0;
  withRemote(handle, [&](OpenRemote& remote) {
    result = remote.mailbox.take(after, into, capacity, timeoutNanos / 1000000, missed);
  });
  return result;
}

std::int32_t remoteLatest(std::int64_t handle, std::int64_t known, RemoteRecord& into, std::int64_t timeoutNanos) {
  std::int32_t result = remoteReadGone;
  withRemote(handle, [&](OpenRemote& remote) { result = remote.mailbox.latest(known, into, timeoutNanos / 1000000); });
  return result;
}

RemoteMailboxWords* remoteMailboxWords(std::int64_t handle) {
  RemoteMailboxWords* words = nullptr;
  // The pointer is used after the handle has been left. The words belong to the table's slot, so
  // once a later open claims that slot they tell of the new remote.
  withRemote(handle, [&](OpenRemote& remote) { words = &remote.mailbox.words(); });
  return words;
}

void remoteWakeTakers(std::int64_t handle) {
  withRemote(handle, [&](OpenRemote& remote) { remote.mailbox.wakeTakers(); });
}

bool remoteWishLeds(std::int64_t handle, std::uint32_t leds) {
  // True says only that the handle was live and the wish was handed over, not that anything was
  // sent.
  return withRemote(handle, [&](OpenRemote& remote) { remote.reader.wishLeds(leds); });
}

bool remoteWishRumble(std::int64_t handle, bool on) {
  return withRemote(handle, [&](OpenRemote& remote) { remote.reader.wishRumble(on); });
}

// The reading thread ends within a read slice of the session's close, and is waited for.
void remoteClose(std::int64_t handle) {
  withRemote(handle, [&](OpenRemote& remote) {
    {
      RemoteTurnHeld held(core().paths, true);
      remote.session.close();
    }
    // Joined after the close, which is what makes the thread end, and outside the block above, so
    // that the turn is free while the thread finishes.
    remote.reader.join();
  });
}

// Closes first, so that a handle released without close still leaves the remote quiet.
void remoteRelease(std::int64_t handle) {
  remoteClose(handle);
  core().sessions.free(handle);
}
