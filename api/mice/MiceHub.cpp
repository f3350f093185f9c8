// The session's devices, its draining thread and the delivery of records. A thread of the
// session's own (named herd-mice) waits in one epoll set for input, for new nodes and for the
// stop, and drains every readable mouse into a ring of records large enough for seconds of fast
// input, so that the kernel's buffer of each reader (127 events, 42 packets of X and Y) does not
// overflow whenever the collecting thread is late; nor does a drain wait for a collection that
// holds the ring (flushStagedUnlessCollecting). Input of several mice enters the ring in the order
// of its time stamps (the devices report on the monotonic clock), one packet per frame; a device
// that fails to read is gone and its removal follows its input. While input streams the thread
// drains once per pace (streamingPaceNanos, shorter for a mouse fast enough to fill its buffer
// meanwhile, StreamingPace.h), a wake-up per pace rather than per packet; input after a quiet
// spell is drained at once. collectMice takes records out of the ring, waiting on it; one
// that does not wait drains the devices itself first, so that a program polling once a frame or
// faster reads the kernel as a reader of its own would; while its collections find input within
// every pace, the thread only wakes to see that they go on.
#include "MiceHub.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

#include "EvdevBatch.h"
#include "EvdevControl.h"
#include "EvdevProbe.h"
#include "MiceClock.h"
#include "MiceNodes.h"
#include "MicePackets.h"
#include "MiceRecords.h"
#include "MiceRing.h"
#include "NativeThread.h"
#include "RecordWriter.h"
#include "StreamingPace.h"

using namespace evdev;

namespace {

constexpr int mouseCapacity = 32;
constexpr uint32_t stopTag = 0;
constexpr uint32_t watchTag = 1;
constexpr uint32_t firstMouseTag = 2;
constexpr int maxListed = 256;
constexpr uint32_t textCapacity = 128;
int64_t streamingPaceNanos = defaultMiceStreamingPaceNanos;
constexpr int32_t stagedCapacity = 256;

enum class MouseState {
  Free,
  Open,      // its records go into the ring
  Gone,      // closed, its removal in the ring
  Reported,  // its removal collected; free from the next collection on
};

struct Mouse {
  // Under hubLock.
  MouseState state;
  bool announced;  // its addition collected
  // Set before the mouse is open, then read only.
  int32_t id;
  input_id identity;
  char path[textCapacity];
  char serial[textCapacity];
  int32_t minX, maxX, minY, maxY;
  // Under drainLock.
  int number;  // of its node, eventN
  bool reading;
  EvdevSlot slot;
  FrameAssembly frame;
  EvdevBatch batch;
  // Input may be waiting: just opened, reported readable, or its last read filled the batch.
  // Otherwise it is read only once epoll reports it again, which saves a read that finds nothing.
  bool mayHaveInput;
  int64_t drainedEvents;  // by the drain going on
  bool lostInRing;  // a packet of it was dropped by the full ring
};

// A record a drain has made and not yet put into the ring; under drainLock.
struct Staged {
  int32_t kind;
  int32_t slot;
  MousePacket packet;
};

Mouse mice[mouseCapacity];
int epollFd = -1;
int stopFd = -1;
int watchFd = -1;
int32_t nextId;
NativeThread drainer;

// Held by whoever drains: the session's thread, or a collection that drains before it takes
// the ring. It guards each open mouse's reading state and the staged records, and is taken
// before hubLock. A session's descriptors are made and closed under it.
std::mutex drainLock;
// When a collection's own drain last found input, on the monotonic clock: while that happens
// within every pace, the session's thread leaves the draining to the program.
std::atomic<int64_t> programDrainedInputAt{0};
// The pace of the session's thread now, for the rate of the busiest mouse at the last drain that
// read input; and when the last drain began, on the monotonic clock (under drainLock).
std::atomic<int64_t> pace{defaultMiceStreamingPaceNanos};
int64_t lastDrainAt;
// Whether the session's thread is streaming, stored with release order whenever it changes: a
// poll that finds no records waiting and the thread idle may skip the collection.
int32_t streamingWord;

std::mutex hubLock;
std::condition_variable filled;
static_assert(miceRingKeptRoom >= 2 * mouseCapacity, "room for every mouse's addition and removal");
MiceRingEntry ringEntries[miceRingCapacity];
MiceRing ring(ringEntries, miceRingCapacity, miceRingKeptRoom);
bool running;
bool wakeWanted;
uint32_t dropped;

Staged staged[stagedCapacity];
int32_t stagedCount;

int32_t slotOf(const Mouse& mouse) { return static_cast<int32_t>(&mouse - mice); }

// Puts what the draining thread made into the ring, the lock held, and tells a waiting
// collection.
void moveStagedIntoRing(std::unique_lock<std::mutex> hold) {
  for (int32_t i = 0; i < stagedCount; ++i) {
    Staged& record = staged[i];
    Mouse& mouse = mice[record.slot];
    if (record.kind != RecordPacket) {
      if (record.kind == RecordAdded) mouse.state = MouseState::Open;
      if (record.kind == RecordRemoved) mouse.state = MouseState::Gone;
      ring.pushRecord(record.kind, record.slot, record.packet);
      continue;
    }
    if (mouse.lostInRing) record.packet.flags |= PacketAfterLoss;
    mouse.lostInRing = ring.pushPacket(record.slot, record.packet) == RingOutcome::Dropped;
    if (mouse.lostInRing) ++dropped;
  }
  stagedCount = 0;
  hold.unlock();
  filled.notify_all();
}

void flushStaged() {
  if (stagedCount > 0) moveStagedIntoRing(std::unique_lock<std::mutex>(hubLock));
}

// At the end of a drain the thread does not wait for a collection that holds the lock: a
// collecting thread that lost its processor there would keep the drain from the kernel's
// buffers for as long. What is staged goes in at the next drain, a pace later.
void flushStagedUnlessCollecting() {
  if (stagedCount == 0) return;
  std::unique_lock<std::mutex> hold(hubLock, std::try_to_lock);
  if (hold.owns_lock()) moveStagedIntoRing(std::move(hold));
}

void stage(int32_t kind, const Mouse& mouse, const MousePacket& packet) {
  if (stagedCount == stagedCapacity) flushStaged();
  staged[stagedCount++] = Staged{kind, slotOf(mouse), packet};
}

Mouse* findOpen(int number) {
  std::lock_guard<std::mutex> hold(hubLock);
  for (Mouse& mouse : mice) {
    if (mouse.state == MouseState::Open && mouse.number == number) return &mouse;
  }
  return nullptr;
}

Mouse* findFree() {
  std::lock_guard<std::mutex> hold(hubLock);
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

// Fills a free slot; it becomes open when its addition enters the ring.
void addMouse(Mouse& mouse, int fd, int number, EvdevKind kind, const EvdevCapabilities& capabilities) {
  {
    std::lock_guard<std::mutex> hold(hubLock);
    mouse = Mouse{};
  }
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
  mouse.reading = true;
  mouse.mayHaveInput = true;
  MousePacket held = {};
  held.buttons = heldButtons(mouse.slot);
  stage(RecordAdded, mouse, held);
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
  watched.data.u32 = firstMouseTag + static_cast<uint32_t>(slotOf(*mouse));
  if (kind == EvdevKind::Other || epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &watched) != 0) {
    ::close(fd);
    return;
  }
  addMouse(*mouse, fd, number, kind, capabilities);
  // Claimed at once, so that the next free slot is another.
  flushStaged();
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
  mouse.reading = false;
}

// Reads the mouse's next batch; false when nothing is waiting or the device is gone. A batch
// that came short leaves the device drained: what arrives later, epoll reports.
bool refill(Mouse& mouse) {
  mouse.batch.count = mouse.batch.next = 0;
  if (!mouse.reading || !mouse.mayHaveInput) return false;
  for (;;) {
    long got = readMiceNode(mouse.slot.fd, mouse.batch.inputs, sizeof(mouse.batch.inputs));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) {
      closeMouse(mouse);
      stage(RecordRemoved, mouse, MousePacket{});
      return false;
    }
    mouse.mayHaveInput = got == static_cast<long>(sizeof(mouse.batch.inputs));
    mouse.batch.count = static_cast<int>(got / static_cast<long>(sizeof(input_event)));
    mouse.drainedEvents += mouse.batch.count;
    return mouse.batch.count > 0;
  }
  mouse.mayHaveInput = false;
  return false;
}

void translateNext(Mouse& mouse) {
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
  if (step == FrameStep::Complete) stage(RecordPacket, mouse, packet);
}

// Sets the pace for the busiest mouse of the drain that began at drainAt.
void paceAfterDrain(int64_t drainAt) {
  int64_t busiest = 0;
  for (Mouse& mouse : mice) {
    if (mouse.drainedEvents > busiest) busiest = mouse.drainedEvents;
    mouse.drainedEvents = 0;
  }
  if (busiest > 0) {
    pace.store(streamingPaceFor(busiest, drainAt - lastDrainAt, streamingPaceNanos), std::memory_order_relaxed);
  }
  lastDrainAt = drainAt;
}

// Translates every waiting input, earliest first, into the ring; false when there was none
// and nothing is left staged.
bool drainInput() {
  int64_t drainAt = monotonicNanos();
  bool any = false;
  for (;;) {
    Mouse* earliest = nullptr;
    for (Mouse& mouse : mice) {
      if (mouse.batch.empty() && !refill(mouse)) continue;
      if (earliest == nullptr || earlierInput(mouse.batch.peek(), earliest->batch.peek())) earliest = &mouse;
    }
    if (earliest == nullptr) break;
    translateNext(*earliest);
    any = true;
  }
  paceAfterDrain(drainAt);
  flushStagedUnlessCollecting();
  return any || stagedCount > 0;
}

// Sleeps for nanos unless the stop comes; false for the stop.
bool sleepUnlessStopped(int64_t nanos) {
  pollfd stop = {stopFd, POLLIN, 0};
  timespec wait = {static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
  return ppoll(&stop, 1, &wait, nullptr) <= 0;
}

// Sleeps one streaming pace, and another as long as the program's collections found input
// during the one before; false for the stop.
bool sleepWhileStreaming() {
  for (;;) {
    int64_t slept = monotonicNanos();
    if (!sleepUnlessStopped(pace.load(std::memory_order_relaxed))) return false;
    if (programDrainedInputAt.load(std::memory_order_relaxed) < slept) return true;
  }
}

void setStreaming(bool streaming) { __atomic_store_n(&streamingWord, streaming ? 1 : 0, __ATOMIC_RELEASE); }

// Notes what epoll reported ready: new nodes, or mice that have input; false for the stop.
bool takeReady(const epoll_event* ready, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t tag = ready[i].data.u32;
    if (tag == stopTag) return false;
    if (tag == watchTag) {
      readNodeChanges();
    } else if (tag - firstMouseTag < static_cast<uint32_t>(mouseCapacity)) {
      mice[tag - firstMouseTag].mayHaveInput = true;
    }
  }
  return true;
}

// While input streams the thread sleeps a pace after each drain and then asks epoll without
// waiting: one wake-up per pace, as a reader that sleeps between reads. A drain that finds
// nothing ends the stream, and the thread waits in epoll again.
void drainUntilStopped(void*) {
  bool streaming = false;
  for (;;) {
    if (streaming && !sleepWhileStreaming()) return;
    epoll_event ready[mouseCapacity + 2];
    int count = epoll_wait(epollFd, ready, mouseCapacity + 2, streaming ? 0 : -1);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return;
    std::lock_guard<std::mutex> hold(drainLock);
    if (!takeReady(ready, count)) return;
    // Also a mouse just opened may bring input at once.
    streaming = drainInput();
    setStreaming(streaming);
  }
}

// A collection's own drain, unless the session's thread is draining now (what it reads comes
// into the ring by itself).
void drainForCollection() {
  std::unique_lock<std::mutex> hold(drainLock, std::try_to_lock);
  if (!hold.owns_lock() || epollFd < 0) return;  // no session
  epoll_event ready[mouseCapacity + 2];
  int count = epoll_wait(epollFd, ready, mouseCapacity + 2, 0);
  if (count < 0) return;
  takeReady(ready, count);  // the stop is the session's thread's to take
  if (drainInput()) programDrainedInputAt.store(monotonicNanos(), std::memory_order_relaxed);
}

// Under drainLock.
void closeSession() {
  setStreaming(false);
  for (int* fd : {&watchFd, &stopFd, &epollFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  std::lock_guard<std::mutex> hold(hubLock);
  for (Mouse& mouse : mice) {
    if (mouse.reading) closeMouse(mouse);
    mouse.state = MouseState::Free;
  }
  ring.clear();
  stagedCount = 0;
  wakeWanted = false;
  dropped = 0;
  programDrainedInputAt.store(0, std::memory_order_relaxed);
}

bool watch(int fd, uint32_t tag) {
  epoll_event watched = {};
  watched.events = EPOLLIN;
  watched.data.u32 = tag;
  return epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &watched) == 0;
}

const Mouse* reported(int32_t id) {
  std::lock_guard<std::mutex> hold(hubLock);
  for (const Mouse& mouse : mice) {
    if (mouse.state != MouseState::Free && mouse.announced && mouse.id == id) return &mouse;
  }
  return nullptr;
}

// Frees the mice whose removal an earlier collection handed out; with hubLock held.
void freeReported() {
  for (Mouse& mouse : mice) {
    if (mouse.state == MouseState::Reported) mouse.state = MouseState::Free;
  }
}

// Moves waiting records into the writer while they fit; with hubLock held.
void writeRing(RecordWriter& writer) {
  while (ring.count() > 0 && writer.fits()) {
    const MiceRingEntry& entry = ring.front();
    Mouse& mouse = mice[entry.slot];
    if (entry.kind == RecordAdded) {
      const input_id& id = mouse.identity;
      writer.added(mouse.id, MouseIdentity{id.bustype, id.vendor, id.product, id.version}, mouse.minX, mouse.maxX,
                   mouse.minY, mouse.maxY, entry.packet.buttons);
      mouse.announced = true;
    } else if (entry.kind == RecordRemoved) {
      writer.removed(mouse.id);
      mouse.state = MouseState::Reported;
    } else {
      writer.packet(mouse.id, entry.packet);
    }
    ring.popFront();
  }
}

}  // namespace

bool startMice() {
  {
    std::lock_guard<std::mutex> hold(hubLock);
    if (running) return false;
  }
  std::lock_guard<std::mutex> draining(drainLock);
  nextId = 0;
  // The pace set for this session, until a drain finds a fast mouse.
  pace.store(streamingPaceNanos, std::memory_order_relaxed);
  lastDrainAt = 0;
  epollFd = epoll_create1(EPOLL_CLOEXEC);
  stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd < 0 || stopFd < 0 || !watch(stopFd, stopTag)) {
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
  // The mice present now are in the ring before the first collection.
  tryEveryNode();
  if (!drainer.start(drainUntilStopped, nullptr, "herd-mice")) {
    closeSession();
    return false;
  }
  std::lock_guard<std::mutex> hold(hubLock);
  running = true;
  return true;
}

int32_t collectMice(uint8_t* buffer, uint32_t capacity, int64_t timeoutNanos) {
  if (timeoutNanos == 0) drainForCollection();
  std::unique_lock<std::mutex> hold(hubLock);
  if (!running) return -1;
  freeReported();
  auto ready = [] { return ring.count() > 0 || wakeWanted; };
  if (timeoutNanos < 0) {
    filled.wait(hold, ready);
  } else if (timeoutNanos > 0) {
    filled.wait_for(hold, std::chrono::nanoseconds(timeoutNanos), ready);
  }
  if (ring.count() == 0) {
    wakeWanted = false;
    return 0;
  }
  RecordWriter writer(buffer, capacity);
  writeRing(writer);
  return writer.count();
}

void wakeMice() {
  {
    std::lock_guard<std::mutex> hold(hubLock);
    if (!running) return;
    wakeWanted = true;
  }
  filled.notify_all();
}

void stopMice() {
  {
    std::lock_guard<std::mutex> hold(hubLock);
    if (!running) return;
    running = false;
  }
  uint64_t one = 1;
  while (::write(stopFd, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
  drainer.join();
  std::lock_guard<std::mutex> draining(drainLock);
  closeSession();
}

const int32_t* miceWaitingCount() { return ring.publishedCount(); }

const int32_t* miceStreaming() { return &streamingWord; }

void setMiceStreamingPace(int64_t nanos) { streamingPaceNanos = nanos > 0 ? nanos : defaultMiceStreamingPaceNanos; }

uint32_t miceDropped() {
  std::lock_guard<std::mutex> hold(hubLock);
  return dropped;
}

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
