// hidraw's parent device names its driver in sysfs; /proc/self/fd names the files this
// process holds open.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "RemoteHost.h"

namespace {

constexpr char devicePrefix[] = "/dev/";

bool linkTarget(const char* link, char* target, std::size_t capacity) {
  // readlink writes no terminator, so one byte is kept back for it; a longer target is cut, not
  // refused.
  ssize_t length = readlink(link, target, capacity - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  return true;
}

}  // namespace

bool remoteKernelDriverBound(const char* path) {
  if (std::strncmp(path, devicePrefix, sizeof(devicePrefix) - 1) != 0) return false;
  char link[128], target[256];
  // For /dev/hidraw3 this reads /sys/class/hidraw/hidraw3/device/driver, a link whose target ends
  // in the driver's name.
  std::snprintf(link, sizeof(link), "/sys/class/hidraw/%s/device/driver", path + sizeof(devicePrefix) - 1);
  if (!linkTarget(link, target, sizeof(target))) return false;
  const char* name = std::strrchr(target, '/');
  return std::strcmp(name != nullptr ? name + 1 : target, "wiimote") == 0;
}

bool remoteHeldByProcess(const char* path) {
  DIR* descriptors = opendir("/proc/self/fd");
  // An unreadable list counts as not held.
  if (descriptors == nullptr) return false;
  bool held = false;
  while (dirent* entry = readdir(descriptors)) {
    if (entry->d_name[0] == '.') continue;
    char link[300], target[256];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%s", entry->d_name);
    // The match is on exact text, so the path must be spelled as the kernel reports the open file.
    if (linkTarget(link, target, sizeof(target)) && std::strcmp(target, path) == 0) held = true;
  }
  closedir(descriptors);
  return held;
}
