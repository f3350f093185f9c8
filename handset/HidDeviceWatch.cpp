#include "HidDeviceWatch.h"

#include "HidPath.h"

namespace {

bool listed(const HidDeviceInfo& device, const HidDeviceInfo* list, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (hidSamePath(device.path, list[i].path)) return true;
  }
  return false;
}

}  // namespace

HidDeviceWatch::HidDeviceWatch(const HidMatch& match) : match_(match) {}

// A change that does not fit is not taken into the known set, so the next poll sees it again.
std::int32_t HidDeviceWatch::poll(HidChange* changes, std::int32_t changeCapacity) {
  HidDeviceInfo present[capacity];
  std::int32_t presentCount = hidListDevices(match_, present, capacity);
  if (presentCount > capacity) presentCount = capacity;

  std::int32_t stored = 0;
  HidDeviceInfo kept[capacity];
  std::int32_t keptCount = 0;
  for (std::int32_t i = 0; i < knownCount_; ++i) {
    if (listed(known_[i], present, presentCount)) {
      kept[keptCount++] = known_[i];
    } else if (stored < changeCapacity) {
      changes[stored++] = HidChange{HidDeviceLeft, known_[i]};
    } else {
      kept[keptCount++] = known_[i];
    }
  }
  for (std::int32_t i = 0; i < presentCount; ++i) {
    if (listed(present[i], kept, keptCount)) continue;
    if (stored >= changeCapacity || keptCount >= capacity) break;
    changes[stored++] = HidChange{HidDeviceArrived, present[i]};
    kept[keptCount++] = present[i];
  }
  for (std::int32_t i = 0; i < keptCount; ++i) known_[i] = kept[i];
  knownCount_ = keptCount;
  return stored;
}
