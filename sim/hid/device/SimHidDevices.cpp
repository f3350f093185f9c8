/*
 * Runs a set of HID devices on one simulated clock, which a read moves forward by the time it
 * would have waited. Opening a path yields a numbered handle that points at its device, and reads
 * and writes look that number up first, noting unknown ones as misuse. A read is answered from
 * held input, the script or the remote, in that order. Nothing runs in the background: the reports
 * a remote has sent are moved into the handles' queues only when a read or write comes by, and a
 * write does so before the remote sees the new report.
 */
#include "SimHidDevices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Never destroyed: the libraries' device objects close their links during static
// destruction, after any ordinary static would be gone.
SimHidDevices& SimHidDevices::instance() {
  static SimHidDevices* devices = new SimHidDevices();
  return *devices;
}

// Assigns in place, so the instance keeps its address, but references to remotes die and handle
// numbers start again at 1.
void SimHidDevices::reset() { *this = SimHidDevices(); }

// Handles keep pointers to devices, which works because appending to a deque moves no element and
// devices are not erased one by one. That also keeps the index in the path unique: the third
// device is sim-hid-2. Starting sentUpToMs at the present time gives a late device no backlog.
SimHidDevices::Device& SimHidDevices::add(std::uint16_t vendorId, std::uint16_t productId) {
  std::string path = "sim-hid-" + std::to_string(devices_.size());
  devices_.push_back(Device{vendorId, productId, path, true, false, nullptr, nowMs_});
  return devices_.back();
}

void SimHidDevices::addDevice(std::uint16_t vendorId, std::uint16_t productId) { add(vendorId, productId); }

SimWiimote& SimHidDevices::addRemote(std::uint16_t productId) {
  Device& device = add(nintendoVendorId, productId);
  device.remote.reset(new SimWiimote());
  return *device.remote;
}

void SimHidDevices::addEmptySlot() { add(nintendoVendorId, wiimoteProductId).emptySlot = true; }

// Counts only devices that have a remote, unplugged ones included. With a plain device followed by
// two remotes, remote(1) is the third device. Too high a number ends the program.
SimWiimote& SimHidDevices::remote(int number) {
  for (Device& device : devices_) {
    if (device.remote && number-- == 0) return *device.remote;
  }
  std::abort();
}

// The device is only marked, not erased, because open handles still point at it and have yet to be
// closed.
void SimHidDevices::unplug(const SimWiimote& remote) {
  for (Device& device : devices_) {
    if (device.remote.get() == &remote) device.present = false;
  }
}

void SimHidDevices::queueInput(std::size_t capacity, bool dropOldest) {
  queueCapacity_ = capacity;
  queueDropsOldest_ = dropOldest;
  // While the capacity is 0, fillQueues leaves this time alone. Without moving it here, the first
  // fill would queue reports from before queueing was turned on.
  for (Device& device : devices_) device.sentUpToMs = nowMs_;
}

std::int32_t SimHidDevices::list(const HidMatch& match, HidDeviceInfo* listed, std::int32_t capacity) const {
  std::int32_t found = 0;
  for (const Device& device : devices_) {
    bool product = std::find(match.productIds, match.productIds + match.productCount, device.productId) !=
                   match.productIds + match.productCount;
    if (!device.present || device.vendorId != match.vendorId || !product) continue;
    // Matches beyond capacity are still counted: 20 matches with room for 16 fill 16 entries and
    // return 20, so a caller must bound its loop by both.
    if (found < capacity) {
      std::snprintf(listed[found].path, hidPathCapacity, "%s", device.path.c_str());
      listed[found].vendorId = device.vendorId;
      listed[found].productId = device.productId;
    }
    ++found;
  }
  return found;
}

// Each open gets a new number and an empty queue, even for a path already open. Numbers are not
// reused before a reset, so a stale one is noticed by find.
int SimHidDevices::open(const char* path) {
  for (Device& device : devices_) {
    if (device.path != path || !device.present) continue;
    handles_[nextHandle_] = Handle{&device, {}};
    return nextHandle_++;
  }
  return -1;
}

SimHidDevices::Handle* SimHidDevices::find(int handle) {
  auto found = handles_.find(handle);
  if (found == handles_.end()) {
    misuse_.push_back("a call on handle " + std::to_string(handle) + ", which is not open");
    return nullptr;
  }
  return &found->second;
}

// Every report the remote has sent up to now, each at its own time, into each open handle's
// queue.
void SimHidDevices::fillQueues(Device& device) {
  if (queueCapacity_ == 0 || device.remote == nullptr || !device.present) return;
  std::uint64_t due = 0;
  while (device.remote->nextInputTime(device.sentUpToMs, due) && due <= nowMs_) {
    WiiReport report = device.remote->takeInputReport(due);
    device.sentUpToMs = due;
    for (auto& entry : handles_) {
      Handle& handle = entry.second;
      if (handle.device != &device) continue;
      // With room for 2 and A, B waiting, an arriving C leaves B, C when the oldest is dropped and
      // A, B otherwise. The report is lost to this handle alone; others with room still get it.
      if (handle.queued.size() >= queueCapacity_) {
        if (!queueDropsOldest_) continue;
        handle.queued.pop_front();
      }
      handle.queued.push_back(report);
    }
  }
  device.sentUpToMs = nowMs_;
}

// A report passes at its own length, as the remote sends it (hidraw's way), cut to the
// reader's capacity.
std::int32_t SimHidDevices::give(const std::uint8_t* report, std::size_t length, std::uint8_t* buffer,
                                 std::uint32_t capacity) {
  std::size_t count = std::min<std::size_t>(length, capacity);
  std::memcpy(buffer, report, count);
  return static_cast<std::int32_t>(count);
}

// The script must not be empty. Even an entry that times out is used up, and one that holds a
// report costs no simulated time.
std::int32_t SimHidDevices::readScripted(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs) {
  SimBytes report = script_.front();
  script_.pop_front();
  if (report.empty()) {
    nowMs_ += timeoutMs;
    return hidReadNothing;
  }
  return give(report.data(), report.size(), buffer, capacity);
}

std::int32_t SimHidDevices::readRemote(Handle& handle, std::uint8_t* buffer, std::uint32_t capacity,
                                       std::uint32_t timeoutMs) {
  SimWiimote& remote = *handle.device->remote;
  std::uint64_t due = 0;
  fillQueues(*handle.device);
  if (handle.queued.empty()) {
    // At time 100 with a timeout of 10, a report due at 110 is delivered and one due at 111 is
    // not; the clock ends at 110 either way.
    if (!remote.nextInputTime(nowMs_, due) || due > nowMs_ + timeoutMs) {
      nowMs_ += timeoutMs;
      return hidReadNothing;
    }
    // The larger of the two keeps the clock from running backwards if the report was already due.
    nowMs_ = std::max(nowMs_, due);
    fillQueues(*handle.device);
  }
  WiiReport report;
  // Still empty when queueing is off: the report then comes straight from the remote, and no other
  // handle gets a copy.
  if (handle.queued.empty()) {
    report = remote.takeInputReport(nowMs_);
  } else {
    report = handle.queued.front();
    handle.queued.pop_front();
  }
  // A length of 0 means none is known for this report id, so the whole buffer is given.
  std::uint32_t length = wiiInputLength(report[0]);
  return give(report.data(), length != 0 ? length : report.size(), buffer, capacity);
}

std::int32_t SimHidDevices::read(int handleNumber, std::uint8_t* buffer, std::uint32_t capacity,
                                 std::uint32_t timeoutMs) {
  Handle* handle = find(handleNumber);
  if (handle == nullptr) return hidReadFailed;
  ++reads_;
  // An unplugged device fails at once, without the clock moving. Held input is tested before the
  // script, so script entries survive a hold.
  if (!handle->device->present) return hidReadFailed;
  if (handle->device->remote == nullptr || inputHeld_) {
    nowMs_ += timeoutMs;
    return hidReadNothing;
  }
  if (!script_.empty()) return readScripted(buffer, capacity, timeoutMs);
  return readRemote(*handle, buffer, capacity, timeoutMs);
}

// The remote takes a report only at its own length, as a remote over Bluetooth does.
bool SimHidDevices::write(int handleNumber, const std::uint8_t* report, std::uint32_t length) {
  Handle* handle = find(handleNumber);
  if (handle == nullptr) return false;
  // Counted before any refusal, so failWrite can name a write by its number: after 5 writes,
  // failWrite(2) stores 7. A write made to fail leaves no record and does not reach the remote.
  ++writes_;
  auto failing = std::find(failingWrites_.begin(), failingWrites_.end(), writes_);
  if (failing != failingWrites_.end()) {
    failingWrites_.erase(failing);
    return false;
  }
  Device& device = *handle->device;
  if (!device.present || device.emptySlot || length == 0) return false;
  sentReports_.emplace_back(report, report + length);
  fillQueues(device);  // what the remote sent before it took this report comes first
  // A report of the wrong length, or one for a device without a remote, is recorded and reported
  // as written but has no effect.
  if (device.remote && length == wiiOutputLength(report[0])) device.remote->receiveOutputReport(report, length, nowMs_);
  return true;
}

// Works on an unplugged device too. Reports still queued for the handle go with it.
bool SimHidDevices::close(int handleNumber) {
  if (find(handleNumber) == nullptr) return false;
  handles_.erase(handleNumber);
  return true;
}
