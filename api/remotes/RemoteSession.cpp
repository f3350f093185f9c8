/*
 * Opens a remote, turns its input reports into records and sends its LEDs and rumble, while the
 * set-up advances from within open and read. Nothing moves the set-up on by itself, so someone
 * must keep reading. Reads, writes and closing take the same turn, which guards the device and the
 * record.
 */
#include "RemoteSession.h"

#include <cmath>

#include "HidPath.h"
#include "MiceClock.h"
#include "RemoteClock.h"
#include "WiimoteProtocol.h"

// The output and the set-up are given references to sibling members, so they are valid only as
// long as this object stays in place.
RemoteSession::RemoteSession() : output_(device_), setup_(output_, decode_, record_) {}

// Zeroes everything first, then marks the values for which zero would look like a real
// measurement.
void RemoteSession::clearRecord(std::uint16_t productId, bool kernelDriverBound) {
  record_ = RemoteRecord{};
  record_.flags = kernelDriverBound ? static_cast<std::uint32_t>(RemoteKernelDriverBound) : 0u;
  for (float& axis : record_.acceleration) axis = NAN;
  for (RemoteDotRecord& dot : record_.dots) dot = RemoteDotRecord{NAN, NAN, -1};
  float* pairs[] = {record_.leftStick, record_.rightStick, record_.triggers};
  for (float* pair : pairs) pair[0] = pair[1] = NAN;
  for (int i = 0; i < 3; ++i) record_.nunchukAcceleration[i] = record_.angularRate[i] = NAN;
  record_.battery = -1;
  record_.productId = productId;
  record_.extension = RemoteExtensionNone;
}

bool RemoteSession::open(const char* path, std::uint16_t productId, bool kernelDriverBound) {
  if (!hidOpenPath(device_, path)) return false;
  std::uint32_t i = 0;
  for (; i + 1 < hidPathCapacity && path[i] != '\0'; ++i) path_[i] = path[i];
  path_[i] = '\0';
  holdsPath_ = true;
  closing_.store(false);
  gone_ = false;
  decode_ = RemoteDecodeState{};
  // Must come before the first set-up step is sent, or that report would carry the rumble bit of
  // the previous use.
  output_.setRumble(false);
  clearRecord(productId, kernelDriverBound);
  setup_.start(remoteClockMs());
  RemoteTurnHeld held(turn_, true);
  setup_.advance(remoteClockMs());
  return true;
}

// A remote that has gone still holds its path until it is closed.
bool RemoteSession::holds(const char* path) const { return holdsPath_ && hidSamePath(path_, path); }

std::int32_t RemoteSession::read(RemoteRecord& record, std::int64_t timeoutMs) {
  std::int64_t deadline = remoteClockMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (closing_.load()) return remoteReadGone;
    RemoteTurnHeld held(turn_, false);
    if (gone_ || !hidIsOpen(device_)) return remoteReadGone;
    std::int64_t now = remoteClockMs();
    setup_.advance(now);
    std::int64_t left = deadline - now;
    // A time-out of 50 ms waits 20, 20 and then about 10 ms; zero or less polls once without
    // waiting.
    std::uint32_t slice = left <= 0 ? 0 : (left < remoteReadSliceMs ? static_cast<std::uint32_t>(left) : remoteReadSliceMs);
    std::uint8_t report[WiiReportMaxLength];
    std::int32_t length = hidRead(device_, report, sizeof(report), slice);
    if (length < 0) {
      // Remembered, so that later calls give up without touching the device; the handle stays open
      // until close.
      gone_ = true;
      return remoteReadGone;
    }
    setup_.onRead(length > 0, remoteClockMs());
    if (length > 0) {
      record_.nanoTime = monotonicNanos();
      ++record_.sequence;
      record_.reportId = report[0];
      dispatch(report, length, remoteClockMs());
      // An answer just dispatched may have ended the set-up's wait, so its next step goes out now
      // and not at the next read.
      setup_.advance(remoteClockMs());
      record = record_;
      return remoteReadState;
    }
    if (remoteClockMs() >= deadline) return remoteReadNothing;
  }
}

bool RemoteSession::setLeds(std::uint32_t leds) {
  RemoteTurnHeld held(turn_, true);
  if (gone_ || closing_.load()) return false;
  bool sent = output_.sendLeds(leds);
  if (sent) record_.leds = leds & 0x0F;
  return sent;
}

bool RemoteSession::setRumble(bool on) {
  RemoteTurnHeld held(turn_, true);
  if (gone_ || closing_.load()) return false;
  output_.setRumble(on);
  bool sent = output_.sendRumble();
  // The flag follows the wish even when this send fails, since later reports carry the new rumble
  // state anyway.
  if (on) {
    record_.flags |= RemoteRumbling;
  } else {
    record_.flags &= ~RemoteRumbling;
  }
  return sent;
}

void RemoteSession::close() {
  // Set before the turn is taken, so a reader stops at its next slice; a second caller returns at
  // once, perhaps before the device is closed.
  if (closing_.exchange(true)) return;
  RemoteTurnHeld held(turn_, true);
  if (!hidIsOpen(device_)) return;
  if (!gone_) {
    output_.setRumble(false);
    output_.sendRumble();
    output_.sendMode(false, WiiInButtons);
  }
  hidClose(device_);
  gone_ = true;
  holdsPath_ = false;
}
