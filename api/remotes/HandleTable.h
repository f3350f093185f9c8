// A fixed table of objects reached through handles that Java keeps as longs: the slot's
// number and a generation that changes when the slot is freed, so a stale handle finds
// nothing instead of another remote's state, and a slot is freed only once no call is in it.
// No heap: the DLLs link no C runtime.
#ifndef API_REMOTES_HANDLETABLE_H
#define API_REMOTES_HANDLETABLE_H

#include <atomic>
#include <cstdint>

#include "RemoteTurn.h"

template <typename T, int Capacity>
class HandleTable {
 public:
  // A free slot's object and its handle, or 0.
  std::int64_t claim(T*& item) {
    for (int i = 0; i < Capacity; ++i) {
      bool free = false;
      if (slots_[i].used.compare_exchange_strong(free, true)) {
        item = &slots_[i].item;
        return (static_cast<std::int64_t>(slots_[i].generation.load()) << 8) | (i + 1);
      }
    }
    return 0;
  }

  // The handle's object, counted as in use until leave; nullptr for a stale or bad handle.
  T* enter(std::int64_t handle) {
    Slot* slot = slotOf(handle);
    if (slot == nullptr) return nullptr;
    slot->users.fetch_add(1);
    if (slot->used.load() && slot->generation.load() == generationOf(handle)) return &slot->item;
    slot->users.fetch_sub(1);
    return nullptr;
  }

  void leave(std::int64_t handle) {
    Slot* slot = slotOf(handle);
    if (slot != nullptr) slot->users.fetch_sub(1);
  }

  // Makes the handle stale, waits until no call is in its slot, lets finish end the object
  // and frees the slot.
  template <typename Finish>
  bool free(std::int64_t handle, Finish finish) {
    Slot* slot = slotOf(handle);
    if (slot == nullptr || !slot->used.load()) return false;
    std::uint32_t generation = generationOf(handle);
    if (!slot->generation.compare_exchange_strong(generation, generation + 1)) return false;
    while (slot->users.load() != 0) remoteYield();
    finish(slot->item);
    slot->used.store(false);
    return true;
  }

  bool free(std::int64_t handle) {
    return free(handle, [](T&) {});
  }

  // Calls visit on every object in use (the caller keeps the table from changing meanwhile).
  template <typename Visit>
  void forEach(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.used.load()) visit(slot.item);
    }
  }

 private:
  struct Slot {
    std::atomic<bool> used{false};
    std::atomic<std::uint32_t> generation{1};
    std::atomic<int> users{0};
    T item;
  };

  static std::uint32_t generationOf(std::int64_t handle) { return static_cast<std::uint32_t>(handle >> 8); }

  Slot* slotOf(std::int64_t handle) {
    std::int64_t index = (handle & 0xFF) - 1;
    return handle > 0 && index >= 0 && index < Capacity ? &slots_[index] : nullptr;
  }

  Slot slots_[Capacity];
};

#endif
