#include "RemoteCore.h"

#include "HandleTable.h"
#include "HidPath.h"
#include "RemoteHost.h"
#include "RemoteSession.h"
#include "WiimoteProbe.h"

namespace {

constexpr std::uint16_t remoteVendorId = 0x057E;
constexpr std::uint16_t remoteProductIds[] = {0x0306, 0x0330};
constexpr HidMatch remoteMatch = {remoteVendorId, remoteProductIds, 2};

struct Core {
  HandleTable<RemoteSession, remoteCapacity> sessions;
  // Keeps the set of open paths still while one is checked and claimed.
  RemoteTurn paths;
};

// Built when the library loads: the DLLs build their statics without guards.
Core coreState;

Core& core() { return coreState; }

bool openHere(const char* path) {
  bool found = false;
  core().sessions.forEach([&](RemoteSession& session) { found = found || session.holds(path); });
  return found;
}

bool answers(const char* path) {
  HidDevice device;
  if (!hidOpenPath(device, path)) return false;
  bool answered = wiimoteAnswers(device);
  hidClose(device);
  return answered;
}

// Runs a call on the handle's session, if it has one.
template <typename Call>
bool withSession(std::int64_t handle, Call call) {
  RemoteSession* session = core().sessions.enter(handle);
  if (session == nullptr) return false;
  call(*session);
  core().sessions.leave(handle);
  return true;
}

}  // namespace

std::int32_t remoteList(HidDeviceInfo* remotes, std::int32_t capacity) {
  HidDeviceInfo present[remoteListCapacity];
  std::int32_t count = hidListDevices(remoteMatch, present, remoteListCapacity);
  if (count > remoteListCapacity) count = remoteListCapacity;
  std::int32_t listed = 0;
  for (std::int32_t i = 0; i < count && listed < capacity; ++i) {
    core().paths.takeForWrite();
    bool ours = openHere(present[i].path);
    core().paths.give();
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
  if (productId == 0) return 0;
  RemoteTurnHeld held(core().paths, true);
  if (openHere(path) || remoteHeldByProcess(path)) return 0;
  RemoteSession* session = nullptr;
  std::int64_t handle = core().sessions.claim(session);
  if (handle == 0) return 0;
  if (!session->open(path, productId, remoteKernelDriverBound(path))) {
    core().sessions.free(handle);
    return 0;
  }
  return handle;
}

std::int32_t remoteRead(std::int64_t handle, RemoteRecord& record, std::int64_t timeoutNanos) {
  std::int32_t result = remoteReadGone;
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

void remoteClose(std::int64_t handle) {
  withSession(handle, [&](RemoteSession& session) {
    RemoteTurnHeld held(core().paths, true);
    session.close();
  });
}

// Closes first, so that a handle released without close still leaves the remote quiet.
void remoteRelease(std::int64_t handle) {
  remoteClose(handle);
  core().sessions.free(handle);
}
