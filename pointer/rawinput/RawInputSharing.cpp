// herdbridge's side of the capture it shares with herdinput (MiceShare.h): joining a running
// session at Init instead of registering, or later, when a session started after Init took the
// registration; leaving it at Quit; registering for itself once the session has stopped.
#include "MiceShare.h"
#include "RawInputBinding.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

const MiceShare* joined;

// A packet of the session's, on its capture thread: queued as one of our own WM_INPUT.
void deliverShared(HANDLE device, const RAWMOUSE& mouse) {
  RAWINPUT packet = {};
  packet.header.dwType = RIM_TYPEMOUSE;
  packet.header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
  packet.header.hDevice = device;
  packet.data.mouse = mouse;
  translateMouse(packet);
}

MicePartner partner = {deliverShared, 0};

const MiceShare* runningSession() {
  HMODULE session = bound.GetModuleHandleA(miceShareModule);
  FARPROC address = session != nullptr ? GetProcAddress(session, miceShareExport) : nullptr;
  if (address == nullptr) return nullptr;
  MiceShareLookup lookUp = reinterpret_cast<MiceShareLookup>(reinterpret_cast<void (*)()>(address));
  return lookUp();
}

bool sessionEnded() { return __atomic_load_n(&partner.ended, __ATOMIC_ACQUIRE) != 0; }

}  // namespace

bool joinMiceSession() {
  const MiceShare* share = runningSession();
  if (share == nullptr || !share->attach(&partner)) return false;
  joined = share;
  return true;
}

bool leaveMiceSession() {
  if (joined == nullptr) return false;
  if (!sessionEnded()) joined->detach(&partner);
  joined = nullptr;
  return true;
}

void followMiceSession() {
  // Polls between two looks for a session started after Init; the look is cheap, not free.
  constexpr uint32_t pollsPerLook = 64;
  static uint32_t pollsSinceLook = 0;
  if (joined != nullptr) {
    if (!sessionEnded()) return;
    joined = nullptr;
    registerCaptureWindow();
    return;
  }
  // A session started since took the registration from the capture window: join it.
  if (++pollsSinceLook < pollsPerLook) return;
  pollsSinceLook = 0;
  joinMiceSession();
}

}  // namespace rawinput
