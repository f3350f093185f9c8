// The mice the platform's device list holds: which entries are accepted, and the list read.
#include "RawInputBinding.h"
#include "RawInputDriver.h"

namespace rawinput {

namespace {

// A device list longer than this counts as a failed query.
constexpr UINT deviceListBound = 512;

// The Remote Desktop virtual mouse, which is never listed. Its name is Root#RDP_MOU#0000#...
// after either form of the namespace prefix: \??\ as older systems report it, \\?\ since
// Vista.
const char remoteDesktopMouseAfterPrefix[] = "Root#RDP_MOU#0000#";
constexpr uint32_t namespacePrefixLength = 4;
constexpr uint32_t remoteDesktopMouseNameLength =
    namespacePrefixLength + sizeof remoteDesktopMouseAfterPrefix - 1;  // 22

bool hasNamespacePrefix(const char* name) {
  return name[0] == '\\' && (name[1] == '?' || name[1] == '\\') && name[2] == '?' &&
         name[3] == '\\';
}

bool isRemoteDesktopMouse(const char* name, uint32_t length) {
  if (length < remoteDesktopMouseNameLength || !hasNamespacePrefix(name)) return false;
  const char* rest = name + namespacePrefixLength;
  for (uint32_t i = 0; remoteDesktopMouseAfterPrefix[i] != '\0'; ++i) {
    if (rest[i] != remoteDesktopMouseAfterPrefix[i]) return false;
  }
  return true;
}

// A device that arrives between counting the list and reading it makes the read fail; the
// list is then counted and read again, this many times at most.
constexpr int listAttempts = 4;

}  // namespace

bool acceptDevice(const RAWINPUTDEVICELIST& entry) {
  if (entry.dwType != RIM_TYPEMOUSE) return false;
  char name[deviceNameBound];
  uint32_t length = 0;
  if (!readDeviceName(entry.hDevice, name, length)) return false;
  return !isRemoteDesktopMouse(name, length);
}

void listRawInputDevices(void (*each)(const RAWINPUTDEVICELIST& entry)) {
  RAWINPUTDEVICELIST list[deviceListBound];
  for (int attempt = 0; attempt < listAttempts; ++attempt) {
    UINT announced = 0;
    bound.GetRawInputDeviceList(nullptr, &announced, sizeof(RAWINPUTDEVICELIST));
    if (announced == 0 || announced > deviceListBound) return;
    UINT count = announced;
    UINT read = bound.GetRawInputDeviceList(list, &count, sizeof(RAWINPUTDEVICELIST));
    if (read == static_cast<UINT>(-1)) continue;
    // The list may have shrunk since it was counted: take only what this call filled in.
    UINT usable = read < announced ? read : announced;
    for (UINT i = 0; i < usable; ++i) each(list[i]);
    return;
  }
}

}  // namespace rawinput
