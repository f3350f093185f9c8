// A simulated evdev: event nodes in a directory of their own that the real inotify watches,
// each read through a pipe of input_event records stamped on the monotonic clock, and the
// EVIOC* queries the kernel answers for a mouse. Written from the kernel's input and evdev
// documentation (Documentation/input/input.rst, event-codes.rst) and linux/input.h:
// - a node appears as eventN; until access is granted it cannot be opened (EACCES), as a
//   node before udev has set its group, and granting it changes its attributes;
// - each reader has a buffer of clientBufferEvents events, of which clientWaitingEvents can
//   wait: the event that would fill it empties it and waits after SYN_DROPPED, with the rest
//   of its frame (the kernel keeps the newest);
// - unplugging removes the node and ends the readers' input (the kernel's read fails with
//   ENODEV; a pipe's ends at end of file);
// - EVIOCGKEY reports the keys held, EVIOCGID, EVIOCGNAME, EVIOCGPHYS and EVIOCGUNIQ the
//   identity.
// Not thread-safe: the virtual flavour holds its world lock around every call.
#ifndef SIM_EVDEV_SIMEVDEV_H
#define SIM_EVDEV_SIMEVDEV_H

#include <linux/input.h>

#include <string>
#include <vector>

namespace evsim {

// The kernel's buffer for each reader of a device, in events: 8 packets of the events the
// input core estimates a packet carries (SYN_REPORT, one per axis, 7 for keys and MSC), at
// least 64, rounded up to a power of two.
constexpr int kernelBufferEvents(int axes) {
  int events = 8 * (1 + axes + 7);
  int size = 64;
  while (size < events) size *= 2;
  return size;
}
// Every DeviceSpec has 2 to 6 axes, which all come to the same size.
constexpr int clientBufferEvents = kernelBufferEvents(4);
static_assert(kernelBufferEvents(2) == clientBufferEvents && kernelBufferEvents(6) == clientBufferEvents,
              "one buffer size for every simulated device");
// The most events that can wait for a reader: the one that would fill the buffer overflows it.
constexpr int clientWaitingEvents = clientBufferEvents - 1;

struct DeviceSpec {
  std::string name;
  std::string phys;
  std::string uniq;
  input_id id = {};
  bool relative = true;  // REL_X, REL_Y, REL_WHEEL, REL_HWHEEL
  bool absolute = false; // ABS_X, ABS_Y with the range below
  int minimum = 0;
  int maximum = 0;
  bool granted = true;   // readable at once
};

// The directory of the nodes, made on first use, removed at exit.
const std::string& directory();
// The path of node N, eventN in that directory.
std::string nodePath(int number);

void reset();
int add(const DeviceSpec& spec);  // the node's number N (eventN)
void grant(int number);
void unplug(int number);

// One frame: the changes, then SYN_REPORT, written to every reader at once. Key changes
// update the state EVIOCGKEY reports.
void sendFrame(int number, const std::vector<input_event>& changes);

// The events written to the device's readers that they have not read yet.
int unread(int number);

// The platform's open of a node: a reader's descriptor, or -1 with errno.
int openNode(const char* path);

// Answers an evdev ioctl on a reader's descriptor; false when the descriptor is not one or
// the request is not evdev's.
bool ioctl(int fd, unsigned long request, void* argument, int& result);

// The readers' descriptors still open; empty when everything was closed.
std::string leftovers();

// Descriptors handed out since the last reset.
int opened();

}  // namespace evsim

#endif
