// A witness of what a process reads from the kernel's event devices, preloaded into the
// soak's JVM (LD_PRELOAD): it passes open, read and close through to the C library and, for
// every /dev/input/event* node, tallies under the device's name what the reads returned.
// So a loss between a virtual mouse and Java can be placed: before the library's read (the
// kernel's) or after it (the library's). Tallies per name:
//   events     input events other than EV_SYN that read returned
//   buttons    those of them that are EV_KEY
//   dropmarks  SYN_DROPPED markers (the kernel's buffer for this reader overflowed)
//   afterdrop  events of the frame a marker leaves incomplete, up to its SYN_REPORT, which
//              a reader is to discard before it reads the state back
//   afterdropbuttons  those of them that are EV_KEY
//   failed     reads that failed other than for EAGAIN or EINTR (the device had gone)
// The whole table is written to $HERD_WITNESS_FILE each time such a node is closed.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/input.h>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int trackedFds = 4096;
constexpr int maxDevices = 512;
constexpr std::size_t nameBytes = 128;

struct Tally {
  char name[nameBytes];
  unsigned long long events, buttons, dropmarks, afterdrop, afterdropButtons, failed;
};

struct Reader {
  int device = -1;  // index into tallies, -1 when the descriptor is no event node
  bool inDroppedFrame = false;
};

std::mutex lock;
Tally tallies[maxDevices];
int deviceCount = 0;
Reader readers[trackedFds];
std::atomic<bool> isEventNode[trackedFds];  // read without the lock, on every read

using OpenFunction = int (*)(const char*, int, ...);
using ReadFunction = ssize_t (*)(int, void*, std::size_t);
using CloseFunction = int (*)(int);

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int realOpen(const char* path, int flags, mode_t mode) {
  static OpenFunction function = next<OpenFunction>("open");
  return function(path, flags, mode);
}

ssize_t realRead(int fd, void* buffer, std::size_t size) {
  static ReadFunction function = next<ReadFunction>("read");
  return function(fd, buffer, size);
}

int realClose(int fd) {
  static CloseFunction function = next<CloseFunction>("close");
  return function(fd);
}

int tallyOf(const char* name) {
  for (int i = 0; i < deviceCount; ++i) {
    if (std::strcmp(tallies[i].name, name) == 0) return i;
  }
  if (deviceCount == maxDevices) return -1;
  Tally& tally = tallies[deviceCount];
  std::memset(&tally, 0, sizeof(tally));
  std::snprintf(tally.name, sizeof(tally.name), "%s", name);
  return deviceCount++;
}

void writeTallies() {
  const char* path = std::getenv("HERD_WITNESS_FILE");
  if (path == nullptr) return;
  std::string temporary = std::string(path) + ".new";
  int fd = realOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (int i = 0; i < deviceCount; ++i) {
    const Tally& t = tallies[i];
    char line[nameBytes + 256];
    int length = std::snprintf(line, sizeof(line),
                               "%s events %llu buttons %llu dropmarks %llu afterdrop %llu afterdropbuttons %llu failed %llu\n",
                               t.name, t.events, t.buttons, t.dropmarks, t.afterdrop, t.afterdropButtons, t.failed);
    if (::write(fd, line, static_cast<std::size_t>(length)) != length) break;
  }
  realClose(fd);
  std::rename(temporary.c_str(), path);
}

void countEvents(Reader& reader, Tally& tally, const input_event* events, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const input_event& event = events[i];
    if (event.type == EV_SYN) {
      if (event.code == SYN_DROPPED) {
        ++tally.dropmarks;
        reader.inDroppedFrame = true;
      } else if (event.code == SYN_REPORT) {
        reader.inDroppedFrame = false;
      }
      continue;
    }
    bool button = event.type == EV_KEY;
    ++tally.events;
    if (button) ++tally.buttons;
    if (reader.inDroppedFrame) {
      ++tally.afterdrop;
      if (button) ++tally.afterdropButtons;
    }
  }
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  int fd = realOpen(path, flags, mode);
  if (fd < 0 || fd >= trackedFds || std::strncmp(path, "/dev/input/event", 16) != 0) return fd;
  char name[nameBytes] = {};
  if (ioctl(fd, EVIOCGNAME(sizeof(name) - 1), name) < 0) std::snprintf(name, sizeof(name), "%s", path);
  std::lock_guard<std::mutex> hold(lock);
  readers[fd] = Reader{tallyOf(name), false};
  isEventNode[fd] = readers[fd].device >= 0;
  return fd;
}

ssize_t read(int fd, void* buffer, std::size_t size) {
  int saved;
  ssize_t got = realRead(fd, buffer, size);
  saved = errno;
  if (fd >= 0 && fd < trackedFds && isEventNode[fd]) {
    std::lock_guard<std::mutex> hold(lock);
    Reader& reader = readers[fd];
    if (reader.device >= 0) {
      Tally& tally = tallies[reader.device];
      if (got > 0) {
        countEvents(reader, tally, static_cast<const input_event*>(buffer),
                    static_cast<std::size_t>(got) / sizeof(input_event));
      } else if (got < 0 && saved != EAGAIN && saved != EINTR) {
        ++tally.failed;
      }
    }
  }
  errno = saved;
  return got;
}

int close(int fd) {
  bool tracked = false;
  if (fd >= 0 && fd < trackedFds && isEventNode[fd]) {
    std::lock_guard<std::mutex> hold(lock);
    tracked = readers[fd].device >= 0;
    readers[fd] = Reader{};
    isEventNode[fd] = false;
    if (tracked) writeTallies();
  }
  return realClose(fd);
}

}  // extern "C"
