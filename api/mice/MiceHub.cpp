// The session's devices, the epoll set and the delivery of records. Input of several mice is
// handed out in the order of its time stamps (the devices report on the monotonic clock), one
// packet per frame; a device that fails to read is gone and reported removed after its input.
// While input streams, a waiting collection hands it out at most once per streamingPaceNanos,
// so that a stream costs a wake-up per pace rather than per packet; input that comes after a
// quiet spell is handed out at once.
#include "MiceHub.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "EvdevBatch.h"
#include "EvdevControl.h"
#include "EvdevProbe.h"
#include "MiceClock.h"
#include "MiceNodes.h"
#include "MicePackets.h"
#include "MiceRecords.h"
#include "RecordWriter.h"

using namespace evdev;

namespace {

constexpr int mouseCapacity = 32;
constexpr uint32_t wakeTag = 0;
constexpr uint32_t watchTag = 1;
constexpr uint32_t firstMouseTag = 2;
constexpr int maxListed = 256;
constexpr uint32_t textCapacity = 128;
constexpr int64_t streamingPaceNanos = 500000;

enum class MouseState {
  Free,
  New,       // open, its addition not yet reported
  Live,
  Gone,      // closed, its removal not yet reported
  Reported,  // its removal reported; free from the next collection on
};

struct Mouse {
  MouseState state;
  int32_t id;
  int number;  // of its node, eventN
  EvdevSlot slot;
  input_id identity;
  char path[textCapacity];
  char serial[textCapacity];
  int32_t minX, maxX, minY, maxY;
  FrameAssembly frame;
  EvdevBatch batch;
  // Input may be waiting: just opened, reported readable, or its last read filled the batch.
  // Otherwise it is read only once epoll reports it again, which saves a read that finds nothing.
  bool mayHaveInput;
};

Mouse mice[mouseCapacity];
int epollFd = -1;
int wakeFd = -1;
int watchFd = -1;
int32_t nextId;
int64_t lastHandedOutNanos;  // when a collection last returned records; 0 for never

bool open(const Mouse& mouse) { return mouse.state == MouseState::New || mouse.state == MouseState::Live; }

Mouse* findOpen(int number) {
  for (Mouse& mouse : mice) {
    if (open(mouse) && mouse.number == number) return &mouse;
  }
  return nullptr;
}

Mouse* findFree() {
  for (Mouse& mouse : mice) {
    if (mouse.state == MouseState::Free) return &mouse;
  }
  return nullptr;
}

// Text from EVIOCGPHYS or EVIOCGUNIQ, kept to printable ASCII so that it is valid modified
// UTF-8 whatever the driver wrote.
void readText(int fd, unsigned long request, char (&text)[textCapacity]) {
  std::memset(text, 0, sizeof(text));
  if (evdevControl(fd, request, text) < 0) text[0] = '\0';
  text[sizeof(text) - 1] = '\0';
  for (char& c : text) {
    if (c != '\0' && (c < 0x20 || c > 0x7E)) c = '?';
  }
}

void addMouse(Mouse& mouse, int fd, int number, EvdevKind kind, const EvdevCapabilities& capabilities) {
  mouse = Mouse{};
  setUpEvdevSlot(mouse.slot, fd, kind, capabilities);
  mouse.number = number;
  mouse.id = nextId++;
  if (evdevControl(fd, EVIOCGID, &mouse.identity) < 0) mouse.identity = input_id{};
  readText(fd, EVIOCGPHYS(textCapacity - 1), mouse.path);
  readText(fd, EVIOCGUNIQ(textCapacity - 1), mouse.serial);
  if (capabilities.absoluteMotion()) {
    readEvdevRange(fd, ABS_X, mouse.minX, mouse.maxX);
    readEvdevRange(fd, ABS_Y, mouse.minY, mouse.maxY);
  }
  mouse.frame.packet.buttons = heldButtons(mouse.slot);
  mouse.mayHaveInput = true;
  mouse.state = MouseState::New;
}

// Opens node number when it is a mouse not yet open; a node without access yet is tried again
// when its attributes change.
void tryNode(int number) {
  if (findOpen(number) != nullptr) return;
  Mouse* mouse = findFree();
  if (mouse == nullptr) return;
  char path[4096];
  std::snprintf(path, sizeof(path), "%s/event%d", miceNodeDirectory(), number);
  int fd = openMiceNode(path);
  if (fd < 0) return;
  EvdevCapabilities capabilities;
  EvdevKind kind = readEvdevCapabilities(fd, capabilities) ? classifyEvdevDevice(capabilities) : EvdevKind::Other;
  epoll_event watched = {};
  watched.events = EPOLLIN;
  watched.data.u32 = firstMouseTag + static_cast<uint32_t>(mouse - mice);
  if (kind == EvdevKind::Other || epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &watched) != 0) {
    ::close(fd);
    return;
  }
  addMouse(*mouse, fd, number, kind, capabilities);
}

void tryEveryNode() {
  int numbers[maxListed];
  int listed = listEvdevEventNumbers(miceNodeDirectory(), numbers, maxListed);
  for (int i = 0; i < listed; ++i) tryNode(numbers[i]);
}

void readNodeChanges() {
  alignas(inotify_event) char changes[4096];
  for (;;) {
    ssize_t got = ::read(watchFd, changes, sizeof(changes));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* change = reinterpret_cast<const inotify_event*>(changes + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + change->len);
      if (change->mask & IN_Q_OVERFLOW) {
        tryEveryNode();
      } else if (change->len > 0) {
        int number = evdevEventNumber(change->name);
        if (number >= 0) tryNode(number);
      }
    }
  }
}

void closeMouse(Mouse& mouse) {
  if (mouse.slot.fd >= 0) ::close(mouse.slot.fd);  // which takes it out of the epoll set
  mouse.slot.fd = -1;
}

// Reads the mouse's next batch; false when nothing is waiting or the device is gone. A batch
// that came short leaves the device drained: what arrives later, epoll reports.
bool refill(Mouse& mouse) {
  mouse.batch.count = mouse.batch.next = 0;
  if (mouse.state != MouseState::Live || !mouse.mayHaveInput) return false;
  for (;;) {
    ssize_t got = ::read(mouse.slot.fd, mouse.batch.inputs, sizeof(mouse.batch.inputs));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) {
      closeMouse(mouse);
      mouse.state = MouseState::Gone;
      return false;
    }
    mouse.mayHaveInput = got == static_cast<ssize_t>(sizeof(mouse.batch.inputs));
    mouse.batch.count = static_cast<int>(got / static_cast<ssize_t>(sizeof(input_event)));
    return mouse.batch.count > 0;
  }
  mouse.mayHaveInput = false;
  return false;
}

void translateNext(Mouse& mouse, RecordWriter& writer) {
  const input_event& input = mouse.batch.inputs[mouse.batch.next++];
  MousePacket packet;
  FrameStep step = gatherInput(mouse.slot, mouse.frame, input, packet);
  if (step == FrameStep::Resync) {
    bool pressed[evdevButtonCount];
    if (!readEvdevButtons(mouse.slot, pressed)) return;
    forgetKeyEvents(mouse.batch);
    if (!resynced(mouse.slot, mouse.frame, pressed, inputTimeNanos(input), packet)) return;
    step = FrameStep::Complete;
  }
  if (step == FrameStep::Complete) writer.packet(mouse.id, packet);
}

// Translates waiting input, earliest first, while a record still fits.
void deliverInput(RecordWriter& writer) {
  while (writer.fits()) {
    Mouse* earliest = nullptr;
    for (Mouse& mouse : mice) {
      if (mouse.batch.empty() && !refill(mouse)) continue;
      if (earliest == nullptr || earlierInput(mouse.batch.peek(), earliest->batch.peek())) earliest = &mouse;
    }
    if (earliest == nullptr) return;
    translateNext(*earliest, writer);
  }
}

void reportChanges(RecordWriter& writer) {
  for (Mouse& mouse : mice) {
    if (!writer.fits()) return;
    if (mouse.state == MouseState::New) {
      const input_id& id = mouse.identity;
      writer.added(mouse.id, MouseIdentity{id.bustype, id.vendor, id.product, id.version}, mouse.minX, mouse.maxX, mouse.minY, mouse.maxY,
                   heldButtons(mouse.slot));
      mouse.state = MouseState::Live;
    } else if (mouse.state == MouseState::Gone) {
      writer.removed(mouse.id);
      mouse.state = MouseState::Reported;
    }
  }
}

void freeReported() {
  for (Mouse& mouse : mice) {
    if (mouse.state == MouseState::Reported) mouse.state = MouseState::Free;
  }
}

void drainWakeUps() {
  uint64_t count;
  while (::read(wakeFd, &count, sizeof(count)) < 0 && errno == EINTR) {
  }
}

// Waits until the streaming pace since the last hand-out is over, or a wake-up; true for a wake-up.
bool awaitStreamingPace() {
  int64_t left = lastHandedOutNanos + streamingPaceNanos - monotonicNanos();
  if (lastHandedOutNanos == 0 || left <= 0) return false;
  pollfd wake = {wakeFd, POLLIN, 0};
  timespec wait = {0, static_cast<long>(left)};
  if (ppoll(&wake, 1, &wait, nullptr) <= 0) return false;
  drainWakeUps();
  return true;
}

int timeoutMillis(int64_t timeoutNanos) {
  if (timeoutNanos < 0) return -1;
  int64_t millis = (timeoutNanos + 999999) / 1000000;
  return millis > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(millis);
}

void closeSession() {
  for (Mouse& mouse : mice) {
    if (open(mouse)) closeMouse(mouse);
    mouse.state = MouseState::Free;
  }
  for (int* fd : {&watchFd, &wakeFd, &epollFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool watch(int fd, uint32_t tag) {
  epoll_event watched = {};
  watched.events = EPOLLIN;
  watched.data.u32 = tag;
  return epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &watched) == 0;
}

const Mouse* reported(int32_t id) {
  for (const Mouse& mouse : mice) {
    if (mouse.state != MouseState::Free && mouse.state != MouseState::New && mouse.id == id) return &mouse;
  }
  return nullptr;
}

}  // namespace

bool startMice() {
  if (epollFd >= 0) return false;
  nextId = 0;
  lastHandedOutNanos = 0;
  epollFd = epoll_create1(EPOLL_CLOEXEC);
  wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd < 0 || wakeFd < 0 || !watch(wakeFd, wakeTag)) {
    closeSession();
    return false;
  }
  // Watched before the listing, so that no node slips between the two. Without a watch (no
  // inotify, no directory) the session goes on with the mice present.
  watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watchFd >= 0 &&
      (inotify_add_watch(watchFd, miceNodeDirectory(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0 ||
       !watch(watchFd, watchTag))) {
    ::close(watchFd);
    watchFd = -1;
  }
  tryEveryNode();
  return true;
}

int32_t collectMice(uint8_t* buffer, uint32_t capacity, int64_t timeoutNanos) {
  if (epollFd < 0) return -1;
  freeReported();
  RecordWriter writer(buffer, capacity);
  // A collection that does not wait still asks epoll once which devices have input.
  bool asked = false;
  for (;;) {
    reportChanges(writer);
    deliverInput(writer);
    reportChanges(writer);
    if (writer.count() > 0) lastHandedOutNanos = monotonicNanos();
    if (writer.count() > 0 || (timeoutNanos == 0 && asked)) return writer.count();
    epoll_event ready[mouseCapacity + 2];
    int count = epoll_wait(epollFd, ready, mouseCapacity + 2, timeoutMillis(timeoutNanos));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || (count == 0 && timeoutNanos != 0)) return 0;
    asked = true;
    bool woken = false, input = false;
    for (int i = 0; i < count; ++i) {
      uint32_t tag = ready[i].data.u32;
      if (tag == wakeTag) {
        drainWakeUps();
        woken = true;
      } else if (tag == watchTag) {
        readNodeChanges();
      } else if (tag - firstMouseTag < static_cast<uint32_t>(mouseCapacity)) {
        mice[tag - firstMouseTag].mayHaveInput = true;
        input = true;
      }
    }
    if (input && !woken && timeoutNanos != 0) woken = awaitStreamingPace();
    if (woken) timeoutNanos = 0;
  }
}

void wakeMice() {
  uint64_t one = 1;
  if (wakeFd >= 0) {
    while (::write(wakeFd, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
  }
}

void stopMice() { closeSession(); }

const char* mouseName(int32_t id) {
  const Mouse* mouse = reported(id);
  return mouse != nullptr ? mouse->slot.name : nullptr;
}

const char* mousePath(int32_t id) {
  const Mouse* mouse = reported(id);
  return mouse != nullptr ? mouse->path : nullptr;
}

const char* mouseSerial(int32_t id) {
  const Mouse* mouse = reported(id);
  return mouse != nullptr ? mouse->serial : nullptr;
}
