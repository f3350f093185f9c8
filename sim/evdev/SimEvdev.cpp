#include "SimEvdev.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace evsim {
namespace {

ino_t inodeOf(int fd) {
  struct stat status = {};
  return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

struct Reader {
  int readEnd;   // handed out
  int writeEnd;  // ours
  ino_t pipe;
};

struct Device {
  DeviceSpec spec;
  int number;
  bool present;
  std::vector<Reader> readers;
  bool keys[KEY_CNT];
};

class World {
 public:
  ~World() {
    clear();
    if (!directory_.empty()) ::rmdir(directory_.c_str());
  }

  const std::string& directory() {
    if (directory_.empty()) {
      char pattern[] = "/tmp/herd-virtual-input-XXXXXX";
      if (::mkdtemp(pattern) != nullptr) directory_ = pattern;
    }
    return directory_;
  }

  void clear() {
    for (Device& device : devices) forget(device);
    devices.clear();
    handed = 0;
  }

  // Once gone, a device's readers read nothing more: what they had not read is lost, as the
  // kernel's read fails with ENODEV from then on.
  void forget(Device& device);

  std::string nodePath(int number) { return directory() + "/event" + std::to_string(number); }

  std::vector<Device> devices;
  int handed = 0;

 private:
  std::string directory_;
};

World world;

void discardWaiting(const Reader& reader);

void World::forget(Device& device) {
  if (device.present) ::unlink(nodePath(device.number).c_str());
  device.present = false;
  for (Reader& reader : device.readers) {
    if (reader.writeEnd < 0) continue;
    if (inodeOf(reader.readEnd) == reader.pipe) discardWaiting(reader);
    ::close(reader.writeEnd);
    reader.writeEnd = -1;
  }
}

Device* numbered(int number) {
  for (Device& device : world.devices) {
    if (device.number == number && device.present) return &device;
  }
  return nullptr;
}

Device* readerDevice(int fd) {
  ino_t inode = inodeOf(fd);
  if (inode == 0) return nullptr;
  for (Device& device : world.devices) {
    for (const Reader& reader : device.readers) {
      if (reader.pipe == inode) return &device;
    }
  }
  return nullptr;
}

timeval now() {
  timespec time = {};
  clock_gettime(CLOCK_MONOTONIC, &time);
  return timeval{time.tv_sec, static_cast<suseconds_t>(time.tv_nsec / 1000)};
}

input_event stamped(timeval time, uint16_t type, uint16_t code, int32_t value) {
  input_event event = {};
  event.input_event_sec = time.tv_sec;
  event.input_event_usec = time.tv_usec;
  event.type = type;
  event.code = code;
  event.value = value;
  return event;
}

void writeAll(int fd, const std::vector<input_event>& events) {
  if (events.empty()) return;
  // One write of at most the kernel's buffer stays below PIPE_BUF and so is atomic.
  ssize_t wrote = ::write(fd, events.data(), events.size() * sizeof(input_event));
  (void)wrote;
}

// What a reader has not read yet, in events.
int waiting(const Reader& reader) {
  int bytes = 0;
  if (::ioctl(reader.readEnd, FIONREAD, &bytes) != 0) return 0;
  return bytes / static_cast<int>(sizeof(input_event));
}

void discardWaiting(const Reader& reader) {
  input_event discarded[clientBufferEvents];
  while (::read(reader.readEnd, discarded, sizeof(discarded)) > 0) {
  }
}

// The kernel takes a frame's events one by one; the one that would fill the buffer empties it
// and waits after SYN_DROPPED, with the rest of the frame. (A frame is far shorter than the
// buffer, so the rest fits.) One write of what waits keeps the frame whole for the reader.
void deliver(Reader& reader, const std::vector<input_event>& frame, timeval time) {
  int room = clientWaitingEvents - waiting(reader);
  if (static_cast<int>(frame.size()) <= room) {
    writeAll(reader.writeEnd, frame);
    return;
  }
  discardWaiting(reader);
  std::vector<input_event> kept{stamped(time, EV_SYN, SYN_DROPPED, 0)};
  kept.insert(kept.end(), frame.begin() + (room > 0 ? room : 0), frame.end());
  writeAll(reader.writeEnd, kept);
}

void setBit(void* bits, int size, unsigned bit) {
  if (bit / 8 < static_cast<unsigned>(size)) static_cast<unsigned char*>(bits)[bit / 8] |= 1u << (bit % 8);
}

constexpr unsigned buttonCodes[] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA};

int answerBits(const Device& device, unsigned type, void* bits, int size) {
  std::memset(bits, 0, static_cast<std::size_t>(size));
  const DeviceSpec& spec = device.spec;
  switch (type) {
    case 0:
      setBit(bits, size, EV_SYN);
      setBit(bits, size, EV_KEY);
      if (spec.relative) setBit(bits, size, EV_REL);
      if (spec.absolute) setBit(bits, size, EV_ABS);
      break;
    case EV_KEY:
      for (unsigned code : buttonCodes) setBit(bits, size, code);
      break;
    case EV_REL:
      if (spec.relative) {
        for (unsigned code : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL}) setBit(bits, size, code);
      }
      break;
    case EV_ABS:
      if (spec.absolute) {
        setBit(bits, size, ABS_X);
        setBit(bits, size, ABS_Y);
      }
      break;
    default:
      break;
  }
  return size;
}

int answerText(const std::string& text, void* argument, int size) {
  if (size <= 0) return 0;
  int copied = static_cast<int>(text.size()) + 1 < size ? static_cast<int>(text.size()) + 1 : size;
  std::memcpy(argument, text.c_str(), static_cast<std::size_t>(copied));
  return copied;
}

int refuse(int error) {
  errno = error;
  return -1;
}

}  // namespace

const std::string& directory() { return world.directory(); }

std::string nodePath(int number) { return world.nodePath(number); }

void reset() { world.clear(); }

int add(const DeviceSpec& spec) {
  int number = 0;
  for (const Device& device : world.devices) {
    if (device.number >= number) number = device.number + 1;
  }
  Device device = {};
  device.spec = spec;
  device.number = number;
  device.present = true;
  world.devices.push_back(device);
  int node = ::open(world.nodePath(number).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, spec.granted ? 0600 : 0);
  if (node >= 0) ::close(node);
  return number;
}

void grant(int number) {
  Device* device = numbered(number);
  if (device == nullptr || device->spec.granted) return;
  device->spec.granted = true;
  ::chmod(world.nodePath(number).c_str(), 0600);
}

void unplug(int number) {
  Device* device = numbered(number);
  if (device != nullptr) world.forget(*device);
}

void sendFrame(int number, const std::vector<input_event>& changes) {
  Device* device = numbered(number);
  if (device == nullptr) return;
  timeval time = now();
  std::vector<input_event> frame;
  for (const input_event& change : changes) {
    if (change.type == EV_KEY && change.code < KEY_CNT) {
      // The input core passes on a key event only when it changes the key's state.
      bool down = change.value != 0;
      if (device->keys[change.code] == down) continue;
      device->keys[change.code] = down;
    }
    frame.push_back(stamped(time, change.type, change.code, change.value));
  }
  if (frame.empty()) return;
  frame.push_back(stamped(time, EV_SYN, SYN_REPORT, 0));
  for (Reader& reader : device->readers) {
    if (inodeOf(reader.readEnd) == reader.pipe) deliver(reader, frame, time);
  }
}

int unread(int number) {
  Device* device = numbered(number);
  int events = 0;
  if (device == nullptr) return 0;
  for (const Reader& reader : device->readers) {
    if (inodeOf(reader.readEnd) == reader.pipe) events += waiting(reader);
  }
  return events;
}

int openNode(const char* path) {
  const std::string& prefix = directory();
  std::string name(path);
  if (name.compare(0, prefix.size() + 6, prefix + "/event") != 0) return refuse(ENOENT);
  Device* device = numbered(std::atoi(name.c_str() + prefix.size() + 6));
  if (device == nullptr) return refuse(ENOENT);
  if (!device->spec.granted) return refuse(EACCES);
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  device->readers.push_back(Reader{ends[0], ends[1], inodeOf(ends[0])});
  ++world.handed;
  return ends[0];
}

bool ioctl(int fd, unsigned long request, void* argument, int& result) {
  // Only the evdev requests are the device's; the pipe answers the others (FIONREAD).
  Device* device = _IOC_TYPE(request) == 'E' ? readerDevice(fd) : nullptr;
  if (device == nullptr) return false;
  if (!device->present) {
    result = refuse(ENODEV);
    return true;
  }
  unsigned number = _IOC_NR(request);
  int size = static_cast<int>(_IOC_SIZE(request));
  if (request == EVIOCGID) {
    std::memcpy(argument, &device->spec.id, sizeof(input_id));
    result = 0;
  } else if (request == EVIOCSCLOCKID) {
    result = *static_cast<const int*>(argument) == CLOCK_MONOTONIC ? 0 : refuse(EINVAL);
  } else if (number >= 0x20 && number < 0x20 + EV_MAX && _IOC_DIR(request) == _IOC_READ) {
    result = answerBits(*device, number - 0x20, argument, size);
  } else if (number == _IOC_NR(EVIOCGKEY(0))) {
    std::memset(argument, 0, static_cast<std::size_t>(size));
    for (unsigned code = 0; code < KEY_CNT; ++code) {
      if (device->keys[code]) setBit(argument, size, code);
    }
    result = size;
  } else if (number >= 0x40 && number < 0x40 + ABS_CNT && size == sizeof(input_absinfo) && device->spec.absolute) {
    input_absinfo info = {};
    info.minimum = device->spec.minimum;
    info.maximum = device->spec.maximum;
    std::memcpy(argument, &info, sizeof(info));
    result = 0;
  } else if (number == _IOC_NR(EVIOCGNAME(0))) {
    result = answerText(device->spec.name, argument, size);
  } else if (number == _IOC_NR(EVIOCGPHYS(0))) {
    result = answerText(device->spec.phys, argument, size);
  } else if (number == _IOC_NR(EVIOCGUNIQ(0))) {
    result = answerText(device->spec.uniq, argument, size);
  } else {
    result = refuse(EINVAL);
  }
  return true;
}

std::string leftovers() {
  std::string text;
  for (const Device& device : world.devices) {
    for (const Reader& reader : device.readers) {
      if (inodeOf(reader.readEnd) == reader.pipe) {
        text += "event" + std::to_string(device.number) + " reader " + std::to_string(reader.readEnd) + " open; ";
      }
    }
  }
  return text;
}

int opened() { return world.handed; }

}  // namespace evsim
