// Listing the event devices that are mice or absolute pointers, in the numeric order of
// their nodes, each named from EVIOCGNAME.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "EvdevDriver.h"
#include "EvdevProbe.h"

namespace evdev {

namespace {

constexpr char inputDirectory[] = "/dev/input";
constexpr int maxListed = 256;

}  // namespace

void listEvdevDevices() {
  int numbers[maxListed];
  int listed = listEvdevEventNumbers(inputDirectory, numbers, maxListed);
  for (int i = 0; i < listed && state().deviceCount < deviceTableSize; ++i) {
    char path[32];
    std::snprintf(path, sizeof(path), "%s/event%d", inputDirectory, numbers[i]);
    // Without read access (not in the "input" group) the device is passed over.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    EvdevCapabilities capabilities;
    EvdevKind kind = readEvdevCapabilities(fd, capabilities) ? classifyEvdevDevice(capabilities) : EvdevKind::Other;
    if (kind != EvdevKind::Other) {
      setUpEvdevSlot(state().devices[state().deviceCount++], fd, kind, capabilities);
    } else {
      ::close(fd);
    }
  }
}

}  // namespace evdev
