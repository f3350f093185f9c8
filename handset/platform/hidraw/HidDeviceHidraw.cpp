// The HID device layer on Linux over hidraw: devices listed from sysfs in ascending hidraw
// number, identified by their uevent's HID_ID, opened with open(2) beside any other program
// that holds them; a read is epoll_wait(2) and read(2) (the wait set is made once at open, so
// a wait does not register with the node again as poll(2) would), a write is one write(2) of
// the report at the length the device's report descriptor gives its ID (a remote over
// Bluetooth rejects any other length). hidClose from another thread ends a waiting read at
// once.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <linux/hidraw.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "HidDevice.h"
#include "HidrawListing.h"

namespace {

constexpr char hidrawClassDirectory[] = "/sys/class/hidraw";
constexpr int listCapacity = 64;

struct Identity {
  std::uint16_t vendorId;
  std::uint16_t productId;
};

// HID_ID=<bus>:<vendor>:<product>, each in hexadecimal, in the node's uevent.
bool readIdentity(int number, Identity& identity) {
  char path[96];
  std::snprintf(path, sizeof(path), "%s/hidraw%d/device/uevent", hidrawClassDirectory, number);
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return false;
  bool found = false;
  char line[256];
  while (!found && std::fgets(line, sizeof(line), file) != nullptr) {
    unsigned bus = 0, vendor = 0, product = 0;
    found = std::sscanf(line, "HID_ID=%x:%x:%x", &bus, &vendor, &product) == 3;
    identity.vendorId = static_cast<std::uint16_t>(vendor);
    identity.productId = static_cast<std::uint16_t>(product);
  }
  std::fclose(file);
  return found;
}

bool matches(const Identity& identity, const HidMatch& match) {
  if (identity.vendorId != match.vendorId) return false;
  for (std::uint32_t i = 0; i < match.productCount; ++i) {
    if (identity.productId == match.productIds[i]) return true;
  }
  return false;
}

struct MatchingNode {
  int number;
  Identity identity;
};

// The matching hidraw nodes present, in ascending number.
int listMatchingNodes(const HidMatch& match, MatchingNode (&nodes)[listCapacity]) {
  int numbers[listCapacity];
  int count = listHidrawNumbers(hidrawClassDirectory, numbers, listCapacity);
  int found = 0;
  for (int i = 0; i < count; ++i) {
    Identity identity;
    if (readIdentity(numbers[i], identity) && matches(identity, match)) nodes[found++] = MatchingNode{numbers[i], identity};
  }
  return found;
}

void nodePath(int number, char (&path)[hidPathCapacity]) { std::snprintf(path, sizeof(path), "/dev/hidraw%d", number); }

void readOutputReportLengths(int fd, OutputReportLengths& lengths) {
  int size = 0;
  hidraw_report_descriptor descriptor;
  descriptor.size = 0;
  if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
    descriptor.size = static_cast<__u32>(size);
    if (ioctl(fd, HIDIOCGRDESC, &descriptor) != 0) descriptor.size = 0;
  }
  parseOutputReportLengths(descriptor.value, descriptor.size, lengths);
}

// The length to send for a report: the descriptor's for its ID, unless that is unknown or
// longer than what the caller has.
std::uint32_t wireLength(const HidDevice& device, const std::uint8_t* report, std::uint32_t length) {
  std::uint32_t declared = device.outputLengths.bytes[report[0]];
  return declared != 0 && declared <= length ? declared : length;
}

int pollTimeout(std::uint32_t timeoutMs) {
  return timeoutMs > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(timeoutMs);
}

// Waits for a report or for hidClose: 1 with a report waiting, 0 at the time-out, -1 when the
// device failed or is being closed.
int awaitReport(HidDevice& device, std::uint32_t timeoutMs) {
  epoll_event ready[2];
  int count;
  do {
    count = ::epoll_wait(device.waitFd, ready, 2, pollTimeout(timeoutMs));
  } while (count < 0 && errno == EINTR);
  if (count < 0 || device.closing.load()) return -1;
  bool report = false;
  for (int i = 0; i < count; ++i) {
    if (ready[i].data.fd != device.fd) return -1;
    if ((ready[i].events & EPOLLIN) == 0) return -1;
    report = true;
  }
  return report ? 1 : 0;
}

std::int32_t readReport(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  int waiting = awaitReport(device, timeoutMs);
  if (waiting <= 0) return waiting == 0 ? hidReadNothing : hidReadFailed;
  ssize_t got;
  do {
    got = ::read(device.fd, buffer, capacity);
  } while (got < 0 && errno == EINTR);
  if (got < 0 && errno == EAGAIN) return hidReadNothing;
  return got > 0 ? static_cast<std::int32_t>(got) : hidReadFailed;
}

}  // namespace

bool hidIsOpen(const HidDevice& device) { return device.opened.load(); }

std::int32_t hidListDevices(const HidMatch& match, HidDeviceInfo* devices, std::int32_t capacity) {
  MatchingNode nodes[listCapacity];
  int count = listMatchingNodes(match, nodes);
  for (int i = 0; i < count && i < capacity; ++i) {
    nodePath(nodes[i].number, devices[i].path);
    devices[i].vendorId = nodes[i].identity.vendorId;
    devices[i].productId = nodes[i].identity.productId;
  }
  return count;
}

// A matching node this user cannot open (hidraw nodes are root-only unless a rule opens
// them), or one accept refuses, is passed over and not counted, as on Windows.
bool hidOpenMatch(HidDevice& device, const HidMatch& match, std::int32_t index, HidAccept accept) {
  MatchingNode nodes[listCapacity];
  int count = listMatchingNodes(match, nodes);
  std::int32_t accepted = 0;
  for (int i = 0; i < count && accepted <= index; ++i) {
    char path[hidPathCapacity];
    nodePath(nodes[i].number, path);
    if (!hidOpenPath(device, path)) continue;
    if (accept == nullptr || accept(device)) {
      if (accepted == index) return true;
      ++accepted;
    }
    hidClose(device);
  }
  return false;
}

bool hidOpenPath(HidDevice& device, const char* path) {
  int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  int waitFd = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event report = {}, wake = {};
  report.events = EPOLLIN;
  report.data.fd = fd;
  wake.events = EPOLLIN;
  wake.data.fd = wakeFd;
  if (wakeFd < 0 || waitFd < 0 || ::epoll_ctl(waitFd, EPOLL_CTL_ADD, fd, &report) != 0 ||
      ::epoll_ctl(waitFd, EPOLL_CTL_ADD, wakeFd, &wake) != 0) {
    for (int opened : {fd, wakeFd, waitFd}) {
      if (opened >= 0) ::close(opened);
    }
    return false;
  }
  device.fd = fd;
  device.wakeFd = wakeFd;
  device.waitFd = waitFd;
  readOutputReportLengths(fd, device.outputLengths);
  device.closing.store(false);
  device.opened.store(true);
  return true;
}

std::int32_t hidRead(HidDevice& device, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  if (!device.opened.load()) return hidReadFailed;
  device.readers.fetch_add(1);
  std::int32_t result = device.closing.load() ? hidReadFailed : readReport(device, buffer, capacity, timeoutMs);
  device.readers.fetch_sub(1);
  return result;
}

// Counts only when the kernel takes the report whole.
bool hidWrite(HidDevice& device, const std::uint8_t* report, std::uint32_t length, std::uint32_t) {
  if (!device.opened.load() || device.closing.load() || length == 0) return false;
  std::uint32_t sending = wireLength(device, report, length);
  ssize_t sent;
  do {
    sent = ::write(device.fd, report, sending);
  } while (sent < 0 && errno == EINTR);
  return sent >= 0 && static_cast<std::uint32_t>(sent) == sending;
}

// Wakes a read that waits, lets every read under way leave, then releases the files, so
// that no read touches a descriptor number the system may already have handed out again.
bool hidClose(HidDevice& device) {
  if (!device.opened.load() || device.closing.exchange(true)) return false;
  const std::uint64_t one = 1;
  ssize_t woken = ::write(device.wakeFd, &one, sizeof(one));
  (void)woken;
  while (device.readers.load() != 0) sched_yield();
  bool released = ::close(device.fd) == 0;
  released = ::close(device.wakeFd) == 0 && released;
  released = ::close(device.waitFd) == 0 && released;
  device.fd = -1;
  device.wakeFd = -1;
  device.waitFd = -1;
  device.opened.store(false);
  return released;
}
