// A witness of what a process reads from the kernel's event devices, preloaded into the
// soak's JVM (LD_PRELOAD): it passes open, read and close through to the C library and, for
// every /dev/input/event* node, tallies what the reads of that descriptor returned.
// So a loss between a virtual mouse and Java can be placed: before the library's read (the
// kernel's) or after it (the library's). Tallies per name:
//   events     input events other than EV_SYN that read returned
//   buttons    those of them that are EV_KEY
//   dropmarks  SYN_DROPPED markers (the kernel's buffer for this reader overflowed)
//   afterdrop  events of the frame a marker leaves incomplete, up to its SYN_REPORT, which
//              a reader is to discard before it reads the state back
//   afterdropbuttons  those of them that are EV_KEY
//   failed     reads that failed other than for EAGAIN or EINTR (the device had gone)
// When the descriptor is closed, one line with its device's name and tallies is appended to
// $HERD_WITNESS_FILE; a device opened several times has a line for each.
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
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int trackedFds = 4096;
constexpr std::size_t nameBytes = 128;

struct Reader {
  char name[nameBytes];
  unsigned long long events, buttons, dropmarks, afterdrop, afterdropButtons, failed;
  bool inDroppedFrame;
};

std::mutex lock;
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

void appendTally(const Reader& t) {
  const char* path = std::getenv("HERD_WITNESS_FILE");
  if (path == nullptr) return;
  int fd = realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[nameBytes + 256];
  int length = std::snprintf(line, sizeof(line),
                             "%s events %llu buttons %llu dropmarks %llu afterdrop %llu afterdropbuttons %llu failed %llu\n",
                             t.name, t.events, t.buttons, t.dropmarks, t.afterdrop, t.afterdropButtons, t.failed);
  ssize_t ignored = ::write(fd, line, static_cast<std::size_t>(length));
  (void)ignored;
  realClose(fd);
}

void countEvents(Reader& reader, const input_event* events, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const input_event& event = events[i];
    if (event.type == EV_SYN) {
      if (event.code == SYN_DROPPED) {
        ++reader.dropmarks;
        reader.inDroppedFrame = true;
      } else if (event.code == SYN_REPORT) {
        reader.inDroppedFrame = false;
      }
      continue;
    }
    bool button = event.type == EV_KEY;
    ++reader.events;
    if (button) ++reader.buttons;
    if (reader.inDroppedFrame) {
      ++reader.afterdrop;
      if (button) ++reader.afterdropButtons;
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
  std::lock_guard<std::mutex> hold(lock);
  Reader& reader = readers[fd];
  std::memset(&reader, 0, sizeof(reader));
  if (ioctl(fd, EVIOCGNAME(sizeof(reader.name) - 1), reader.name) < 0) std::snprintf(reader.name, sizeof(reader.name), "%s", path);
  isEventNode[fd] = true;
  return fd;
}

ssize_t read(int fd, void* buffer, std::size_t size) {
  int saved;
  ssize_t got = realRead(fd, buffer, size);
  saved = errno;
  if (fd >= 0 && fd < trackedFds && isEventNode[fd]) {
    std::lock_guard<std::mutex> hold(lock);
    Reader& reader = readers[fd];
    if (got > 0) {
      countEvents(reader, static_cast<const input_event*>(buffer), static_cast<std::size_t>(got) / sizeof(input_event));
    } else if (got < 0 && saved != EAGAIN && saved != EINTR) {
      ++reader.failed;
    }
  }
  errno = saved;
  return got;
}

int close(int fd) {
  if (fd >= 0 && fd < trackedFds && isEventNode[fd]) {
    std::lock_guard<std::mutex> hold(lock);
    isEventNode[fd] = false;
    appendTally(readers[fd]);
  }
  return realClose(fd);
}

}  // extern "C"
