// One open remote: its device, the turn its reader and writers take, the set-up, and the
// record of its state after the latest input report. Reusable: open starts it afresh.
#ifndef API_REMOTES_REMOTESESSION_H
#define API_REMOTES_REMOTESESSION_H

#include <atomic>
#include <cstdint>

#include "HidDevice.h"
#include "RemoteDecode.h"
#include "RemoteOutput.h"
#include "RemoteRecord.h"
#include "RemoteSetup.h"
#include "RemoteTurn.h"

// A read waits in slices of at most this long, so that a write or a close from another
// thread gets the device between them, and a close is seen within one slice. Longer than the
// 10 ms between two reports of a streaming remote, so that a slice seldom ends just before a
// report: each end is one more wake-up of the reading thread.
constexpr std::uint32_t remoteReadSliceMs = 20;

class RemoteSession {
 public:
  RemoteSession();
  RemoteSession(const RemoteSession&) = delete;
  RemoteSession& operator=(const RemoteSession&) = delete;

  bool open(const char* path, std::uint16_t productId, bool kernelDriverBound);
  // remoteReadState with the record written, remoteReadNothing, or remoteReadGone.
  std::int32_t read(RemoteRecord& record, std::int64_t timeoutMs);
  bool setLeds(std::uint32_t leds);
  bool setRumble(bool on);
  // Rumble off, buttons-only reporting, the device closed; a read waiting ends within a slice.
  void close();

  bool holds(const char* path) const;
  const char* path() const { return path_; }

 private:
  struct InputHandler {
    std::uint8_t reportId;
    std::uint32_t leastLength;
    void (RemoteSession::*handle)(const std::uint8_t* report, std::int64_t nowMs);
  };
  static const InputHandler inputHandlers[];

  void dispatch(const std::uint8_t* report, std::int32_t length, std::int64_t nowMs);
  void onStatus(const std::uint8_t* report, std::int64_t nowMs);
  void onReadData(const std::uint8_t* report, std::int64_t nowMs);
  void onAcknowledge(const std::uint8_t* report, std::int64_t nowMs);
  void onData(const std::uint8_t* report, std::int64_t nowMs);
  void clearRecord(std::uint16_t productId, bool kernelDriverBound);

  HidDevice device_;
  RemoteTurn turn_;
  RemoteOutput output_;
  RemoteDecodeState decode_;
  RemoteRecord record_;
  RemoteSetup setup_;
  std::atomic<bool> closing_{false};
  bool gone_ = true;
  bool holdsPath_ = false;
  char path_[hidPathCapacity] = {};
};

#endif
