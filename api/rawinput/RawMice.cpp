#include "RawMice.h"

#include <string.h>

#include "DeviceNaming.h"
#include "MiceRecords.h"
#include "MiceRing.h"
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

RawMouse mice[rawMouseCapacity];
// Room kept for the added and removed records of every mouse and for capture changes, so that
// they are never dropped.
constexpr int32_t captureRoom = 8;
MiceRingEntry pendingEntries[rawPendingCapacity];
MiceRing pending(pendingEntries, rawPendingCapacity, 2 * rawMouseCapacity + captureRoom);
int32_t nextId;
uint32_t dropped;

constexpr int32_t noSlot = -1;

void push(int32_t kind, int32_t slot) { pending.pushRecord(kind, slot, MousePacket{}); }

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
  push(RecordRemoved, slot);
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
  push(RecordAdded, slot);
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

const RawMouse* reported(int32_t id) {
  for (const RawMouse& mouse : mice) {
    if (mouse.state != SlotState::Free && mouse.id == id) return &mouse;
  }
  return nullptr;
}

}  // namespace

void resetRawMice() {
  for (RawMouse& mouse : mice) mouse = RawMouse{};
  pending.clear();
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
  MousePacket change = {};
  change.timeNanos = timeNanos;
  change.buttons = held ? 1 : 0;
  pending.pushRecord(RecordCapture, noSlot, change);
}

void rawMouseInput(HANDLE device, const RAWMOUSE& raw, int64_t timeNanos) {
  int32_t slot = findOrAdd(device);
  if (slot < 0) return;
  RawMouse& mouse = mice[slot];
  MousePacket packet;
  if (!packetFromRawMouse(raw, timeNanos, mouse.input, packet)) return;
  if (mouse.lostInput) packet.flags |= PacketAfterLoss;
  if (pending.pushPacket(slot, packet) == RingOutcome::Dropped) {
    ++dropped;
    mouse.lostInput = true;
    return;
  }
  mouse.lostInput = false;
}

bool rawMicePending() { return pending.count() > 0; }

const int32_t* rawMiceWaitingCount() { return pending.publishedCount(); }

int32_t writeRawMice(RecordWriter& writer) {
  for (int32_t i = 0; i < rawMouseCapacity; ++i) {
    if (mice[i].state == SlotState::Reported && !pending.holds(RecordAdded, i)) mice[i].state = SlotState::Free;
  }
  while (pending.count() > 0 && writer.fits()) {
    const MiceRingEntry& entry = pending.front();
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
    pending.popFront();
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
