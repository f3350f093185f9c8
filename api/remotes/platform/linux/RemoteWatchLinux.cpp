// inotify on /dev: hidraw nodes created and deleted, and their attributes changed, since a
// node appears before udev grants this user access to it (the caller lists again then). An
// eventfd ends a waiting watch at once. No polling.
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "RemoteClock.h"
#include "RemoteWatch.h"

namespace {

constexpr char hidrawPrefix[] = "hidraw";

// Drains the queued events; true when one was about a hidraw node.
bool hidrawChanged(int notifyFd) {
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    ssize_t got = ::read(notifyFd, buffer, sizeof(buffer));
    if (got <= 0) return changed;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_Q_OVERFLOW) != 0) changed = true;
      if (event->len > 0 && std::strncmp(event->name, hidrawPrefix, sizeof(hidrawPrefix) - 1) == 0) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace

bool RemoteWatcher::begin() {
  state_.woken.store(false);
  state_.notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  state_.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (state_.notifyFd < 0 || state_.wakeFd < 0 ||
      inotify_add_watch(state_.notifyFd, "/dev", IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM) < 0) {
    end();
    return false;
  }
  return true;
}

std::int32_t RemoteWatcher::wait(std::int64_t timeoutMs) {
  std::int64_t deadline = remoteClockMs() + timeoutMs;
  for (;;) {
    if (state_.woken.load()) return -1;
    std::int64_t left = deadline - remoteClockMs();
    if (left < 0) left = 0;
    pollfd waiting[2] = {{state_.notifyFd, POLLIN, 0}, {state_.wakeFd, POLLIN, 0}};
    int ready = ::poll(waiting, 2, left > INT_MAX ? INT_MAX : static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return -1;
    if (state_.woken.load() || waiting[1].revents != 0) return -1;
    if (ready > 0 && hidrawChanged(state_.notifyFd)) return 1;
    if (ready == 0 && left == 0) return 0;
  }
}

void RemoteWatcher::wake() {
  state_.woken.store(true);
  const std::uint64_t one = 1;
  ssize_t written = ::write(state_.wakeFd, &one, sizeof(one));
  (void)written;
}

void RemoteWatcher::end() {
  if (state_.notifyFd >= 0) ::close(state_.notifyFd);
  if (state_.wakeFd >= 0) ::close(state_.wakeFd);
  state_.notifyFd = state_.wakeFd = -1;
}
