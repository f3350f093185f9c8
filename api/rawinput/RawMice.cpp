#include "RawMice.h"

#include <string.h>

#include "DeviceNaming.h"
#include "MiceRecords.h"
#include "RawMousePackets.h"

const char systemPointerName[] = "System pointer";

namespace {

enum class SlotState { Free, Present, Leaving, Reported };

struct RawMouse {
  SlotState state;
  bool systemPointer;
  bool lostInput;
  HANDLE device;
  int32_t id;
  RawMouseState input;
  RawMouseDescription description;
};

struct Pending {
  int32_t kind;  // MiceRecordKind
  int32_t slot;
  MousePacket packet;
};

RawMouse mice[rawMouseCapacity];
Pending pending[rawPendingCapacity];
int32_t head, count;
int32_t nextId;
uint32_t dropped;

// Room kept for the added and removed records of every mouse and for capture changes, so that
// they are never dropped.
constexpr int32_t captureRoom = 8;
constexpr int32_t packetRoom = rawPendingCapacity - 2 * rawMouseCapacity - captureRoom;
constexpr int32_t noSlot = -1;

Pending& at(int32_t index) { return pending[(head + index) % rawPendingCapacity]; }

void push(int32_t kind, int32_t slot, const MousePacket* packet) {
  Pending& entry = at(count++);
  entry.kind = kind;
  entry.slot = slot;
  entry.packet = packet != nullptr ? *packet : MousePacket{};
}

int32_t slotOf(HANDLE device, bool systemPointer) {
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    const RawMouse& mouse = mice[i];
    if (mouse.state != SlotState::Present) continue;
    if (systemPointer ? mouse.systemPointer : (!mouse.systemPointer && mouse.device == device)) return i;
  }
  return -1;
}

int32_t freeSlot() {
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    if (mice[i].state == SlotState::Free) return i;
  }
  return -1;
}

void leave(int32_t slot) {
  mice[slot].state = SlotState::Leaving;
  push(RecordRemoved, slot, nullptr);
}

// The mouse with this path under a handle that names no device any more: one that came back.
int32_t gonePredecessor(const char* path) {
  if (path[0] == '\0') return -1;
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    const RawMouse& mouse = mice[i];
    if (mouse.state != SlotState::Present || mouse.systemPointer) continue;
    if (sameText(mouse.description.path, path) && !rawDevicePresent(mouse.device)) return i;
  }
  return -1;
}

int32_t add(HANDLE device, bool systemPointer, const RawMouseDescription& description) {
  // Removed before it is added again, so that the program gives it back its place.
  int32_t predecessor = systemPointer ? -1 : gonePredecessor(description.path);
  if (predecessor >= 0) leave(predecessor);
  int32_t slot = freeSlot();
  if (slot < 0) return -1;
  RawMouse& mouse = mice[slot];
  mouse = RawMouse{};
  mouse.state = SlotState::Present;
  mouse.systemPointer = systemPointer;
  mouse.device = device;
  mouse.id = nextId++;
  mouse.description = description;
  push(RecordAdded, slot, nullptr);
  return slot;
}

int32_t addSystemPointer() {
  RawMouseDescription description = {};
  copyText(description.name, sizeof description.name, systemPointerName);
  return add(nullptr, true, description);
}

int32_t findOrAdd(HANDLE device) {
  int32_t slot = slotOf(device, device == nullptr);
  if (slot >= 0) return slot;
  if (device == nullptr) return addSystemPointer();
  RawMouseDescription description;
  if (!describeRawMouse(device, description)) return -1;
  return add(device, false, description);
}

bool motionOnly(const MousePacket& packet) {
  return packet.changed == 0 && (packet.flags & (PacketAbsoluteX | PacketAbsoluteY)) == 0;
}

// Merges a packet of motion alone into the latest waiting packet of its mouse: motion and
// wheels add up.
bool mergeIntoLatest(int32_t slot, const MousePacket& packet) {
  for (int32_t i = count - 1; i >= 0; --i) {
    Pending& entry = at(i);
    if (entry.slot != slot) continue;
    if (entry.kind != RecordPacket) return false;
    MousePacket& latest = entry.packet;
    if (!motionOnly(packet)) return false;
    latest.dx += packet.dx;
    latest.dy += packet.dy;
    latest.wheel += packet.wheel;
    latest.horizontalWheel += packet.horizontalWheel;
    latest.flags |= packet.flags;
    latest.timeNanos = packet.timeNanos;
    return true;
  }
  return false;
}

// Frees one entry by merging the oldest pair of neighbouring packets of one mouse whose later
// one is motion alone, into the earlier: nothing but the time of a motion is lost.
bool compactOnce() {
  for (int32_t i = 0; i + 1 < count; ++i) {
    Pending& earlier = at(i);
    const Pending& later = at(i + 1);
    if (earlier.kind != RecordPacket || later.kind != RecordPacket || earlier.slot != later.slot) continue;
    if (!motionOnly(later.packet)) continue;
    MousePacket& merged = earlier.packet;
    merged.dx += later.packet.dx;
    merged.dy += later.packet.dy;
    merged.wheel += later.packet.wheel;
    merged.horizontalWheel += later.packet.horizontalWheel;
    merged.flags |= later.packet.flags;
    merged.timeNanos = later.packet.timeNanos;
    for (int32_t j = i + 1; j + 1 < count; ++j) at(j) = at(j + 1);
    --count;
    return true;
  }
  return false;
}

const RawMouse* reported(int32_t id) {
  for (const RawMouse& mouse : mice) {
    if (mouse.state != SlotState::Free && mouse.id == id) return &mouse;
  }
  return nullptr;
}

bool addedPending(int32_t slot) {
  for (int32_t i = 0; i < count; ++i) {
    if (at(i).slot == slot && at(i).kind == RecordAdded) return true;
  }
  return false;
}

}  // namespace

void resetRawMice() {
  for (RawMouse& mouse : mice) mouse = RawMouse{};
  head = count = 0;
  nextId = 0;
  dropped = 0;
}

void rawMouseArrived(HANDLE device) {
  if (device != nullptr) findOrAdd(device);
}

void rawMouseRemoved(HANDLE device) {
  int32_t slot = device != nullptr ? slotOf(device, false) : -1;
  if (slot >= 0) leave(slot);
}

void rawMiceRemoveGone() {
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    const RawMouse& mouse = mice[i];
    if (mouse.state == SlotState::Present && !mouse.systemPointer && !rawDevicePresent(mouse.device)) leave(i);
  }
}

void rawCaptureChanged(bool held, int64_t timeNanos) {
  if (count >= rawPendingCapacity) return;
  MousePacket change = {};
  change.timeNanos = timeNanos;
  change.buttons = held ? 1 : 0;
  push(RecordCapture, noSlot, &change);
}

void rawMouseInput(HANDLE device, const RAWMOUSE& raw, int64_t timeNanos) {
  int32_t slot = findOrAdd(device);
  if (slot < 0) return;
  RawMouse& mouse = mice[slot];
  MousePacket packet;
  if (!packetFromRawMouse(raw, timeNanos, mouse.input, packet)) return;
  if (mouse.lostInput) packet.flags |= PacketAfterLoss;
  if (count >= packetRoom && mergeIntoLatest(slot, packet)) {
    mouse.lostInput = false;
    return;
  }
  if (count >= packetRoom && !compactOnce()) {
    ++dropped;
    mouse.lostInput = true;
    return;
  }
  push(RecordPacket, slot, &packet);
  mouse.lostInput = false;
}

bool rawMicePending() { return count > 0; }

int32_t writeRawMice(RecordWriter& writer) {
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    if (mice[i].state == SlotState::Reported && !addedPending(i)) mice[i].state = SlotState::Free;
  }
  while (count > 0 && writer.fits()) {
    const Pending& entry = at(0);
    if (entry.kind == RecordCapture) {
      writer.captureChanged(entry.packet.buttons != 0, entry.packet.timeNanos);
    } else if (entry.kind == RecordAdded) {
      const RawMouse& mouse = mice[entry.slot];
      // Absolute packets of Windows span 0-65535 whatever the device.
      writer.added(mouse.id, mouse.description.identity, 0, 65535, 0, 65535, 0);
    } else if (entry.kind == RecordRemoved) {
      writer.removed(mice[entry.slot].id);
      mice[entry.slot].state = SlotState::Reported;
    } else {
      writer.packet(mice[entry.slot].id, entry.packet);
    }
    head = (head + 1) % rawPendingCapacity;
    --count;
  }
  return writer.count();
}

uint32_t rawMiceDropped() { return dropped; }

const char* rawMouseName(int32_t id) {
  const RawMouse* mouse = reported(id);
  return mouse != nullptr ? mouse->description.name : nullptr;
}

const char* rawMousePath(int32_t id) {
  const RawMouse* mouse = reported(id);
  return mouse != nullptr ? mouse->description.path : nullptr;
}
