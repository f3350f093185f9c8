// Windows: the remotes are listed again about once a second (HidDeviceWatch), the wait
// between listings on an event that wake sets, so a stop ends it at once.
#include "RemoteClock.h"
#include "RemoteWatch.h"

namespace {

constexpr std::uint16_t remoteProducts[] = {0x0306, 0x0330};
constexpr DWORD listingIntervalMs = 1000;

}  // namespace

bool RemoteWatcher::begin() {
  state_.wakeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (state_.wakeEvent == nullptr) return false;
  state_.listing = HidDeviceWatch(HidMatch{0x057E, remoteProducts, 2});
  HidChange ignored[HidDeviceWatch::capacity];
  state_.listing.poll(ignored, HidDeviceWatch::capacity);  // the remotes present now
  return true;
}

std::int32_t RemoteWatcher::wait(std::int64_t timeoutMs) {
  std::int64_t deadline = remoteClockMs() + timeoutMs;
  for (;;) {
    std::int64_t left = deadline - remoteClockMs();
    DWORD slice = left <= 0 ? 0 : (left < listingIntervalMs ? static_cast<DWORD>(left) : listingIntervalMs);
    if (WaitForSingleObject(state_.wakeEvent, slice) != WAIT_TIMEOUT) return -1;
    HidChange changes[HidDeviceWatch::capacity];
    if (state_.listing.poll(changes, HidDeviceWatch::capacity) > 0) return 1;
    if (left <= 0) return 0;
  }
}

void RemoteWatcher::wake() { SetEvent(state_.wakeEvent); }

void RemoteWatcher::end() {
  if (state_.wakeEvent != nullptr) CloseHandle(state_.wakeEvent);
  state_.wakeEvent = nullptr;
}
