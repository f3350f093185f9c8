/*
 * Keeps the bus's state: the listed interfaces, the handles and buffers given out, the planned
 * failures and the simulated clock. Tests set it up through addDevice, addRemote and the failure
 * switches; failing then counts a platform call and decides whether it fails, while newHandle and
 * find turn resources into handles and back. Input queues are filled lazily: fillQueue catches up
 * from the time it last reached to the present clock. Interfaces are never erased singly, so their
 * numbers and addresses hold until reset.
 */
#include "SimHidBus.h"

#include <algorithm>
#include <cstdlib>

const char* simCallName(SimCall call) {
  // Indexed by the enumerator's value, so the order must match SimCall; Count has no entry and
  // must not be passed.
  static const char* const names[] = {
      "HidD_GetHidGuid",     "HidD_GetAttributes", "SetupDiGetClassDevsA", "SetupDiEnumDeviceInterfaces",
      "SetupDiGetDeviceInterfaceDetailA", "SetupDiDestroyDeviceInfoList", "CreateFileA", "CreateEventA",
      "WriteFile",           "ReadFile",           "WaitForSingleObject",  "CancelIo",
      "ResetEvent",          "CloseHandle",        "HeapAlloc",            "HeapFree",
      "HidD_SetOutputReport", "WaitForMultipleObjects", "SetEvent",
  };
  return names[static_cast<int>(call)];
}

// Never destroyed: the device objects of the libraries under test close their links
// during static destruction, after any ordinary static would be gone.
SimHidBus& SimHidBus::instance() {
  static SimHidBus* bus = new SimHidBus();
  return *bus;
}

void SimHidBus::reset() {
  // The map holds plain pointers, so the memory must be freed before the assignment drops the only
  // record of it. References from addRemote and handles from before a reset are dead afterwards,
  // and handle numbering starts again.
  for (auto& entry : buffers_) std::free(entry.first);
  *this = SimHidBus();
}

int SimHidBus::addDevice(std::uint16_t vendorId, std::uint16_t productId, SimFault fault) {
  int number = static_cast<int>(interfaces_.size());
  // A deque leaves its elements in place when it grows at the end, so Interface pointers kept in
  // open handles survive later additions. The last value starts the queue's time at the present,
  // not at 0.
  interfaces_.push_back(Interface{number, vendorId, productId, fault,
                                  "\\\\?\\hid#sim_vid_" + std::to_string(vendorId) + "&pid_" +
                                      std::to_string(productId) + "#" + std::to_string(number),
                                  true, nullptr, {}, nowMs_});
  return number;
}

SimWiimote& SimHidBus::addRemote(SimFault fault, std::uint16_t productId) {
  int number = addDevice(nintendoVendorId, productId, fault);
  interfaces_[number].remote.reset(new SimWiimote());
  return *interfaces_[number].remote;
}

SimWiimote& SimHidBus::remote(int number) {
  for (Interface& entry : interfaces_) {
    // The number counts remotes only, not interfaces: with a plain device at 0 and remotes at 1
    // and 2, remote(1) is interface 2. The short-circuit keeps entries without a remote from using
    // up the count.
    if (entry.remote && number-- == 0) return *entry.remote;
  }
  std::abort();
}

void SimHidBus::unplug(const SimWiimote& remote) {
  for (Interface& entry : interfaces_) {
    // Only marked absent: erasing the entry would shift the numbers after it and destroy the
    // remote the caller still refers to.
    if (entry.remote.get() == &remote) entry.present = false;
  }
}

void SimHidBus::failCall(SimCall call, unsigned nth) {
  // Stored as an absolute call number: after 3 calls, nth 2 plans the failure of call 5. An nth of
  // 0 names a call already counted and never matches.
  failAt_[static_cast<int>(call)].push_back(callCounts_[static_cast<int>(call)] + nth);
}

void SimHidBus::failEveryCall(SimCall call, bool fail) { failEvery_[static_cast<int>(call)] = fail; }

void SimHidBus::leaveNextWritePending(std::uint64_t completesAfterMs) {
  pendNextWrite_ = true;
  pendingWriteDelayMs_ = completesAfterMs;
}

void SimHidBus::queueInput(std::size_t capacity, bool dropOldest) {
  queueCapacity_ = capacity;
  queueDropsOldest_ = dropOldest;
  // Without this, the first fill would also collect reports from the time before queueing was
  // turned on.
  for (Interface& entry : interfaces_) entry.queuedUpToMs = nowMs_;
}

// Takes every report the remote has sent up to now, each at its own time, into its queue.
void SimHidBus::fillQueue(Interface& device) {
  if (queueCapacity_ == 0 || device.remote == nullptr || !device.present) return;
  std::uint64_t due = 0;
  while (device.remote->nextInputTime(device.queuedUpToMs, due) && due <= nowMs_) {
    WiiReport report = device.remote->takeInputReport(due);
    device.queuedUpToMs = due;
    if (device.queued.size() >= queueCapacity_) {
      // The arriving report has already been taken from the remote, so skipping it loses it. With
      // room for 2 and reports A, B, C due, this leaves A, B; dropping the oldest leaves B, C.
      if (!queueDropsOldest_) continue;
      device.queued.pop_front();
    }
    device.queued.push_back(report);
  }
  // Moves on even when nothing was due, so the next fill starts from here.
  device.queuedUpToMs = nowMs_;
}

void SimHidBus::fillQueues() {
  for (Interface& entry : interfaces_) fillQueue(entry);
}

void SimHidBus::reportDetailSizeOnce(DWORD size) {
  overrideDetailSize_ = true;
  detailSizeOverride_ = size;
}

unsigned SimHidBus::totalCalls() const {
  unsigned total = 0;
  for (unsigned count : callCounts_) total += count;
  return total;
}

SimResources SimHidBus::outstanding() const {
  SimResources counts;
  for (const auto& entry : resources_) {
    switch (entry.second.kind) {
      case Kind::Device: ++counts.devices; break;
      case Kind::Event: ++counts.events; break;
      case Kind::List: ++counts.lists; break;
    }
  }
  counts.buffers = static_cast<int>(buffers_.size());
  return counts;
}

int SimHidBus::openDeviceCount() const {
  return static_cast<int>(std::count_if(resources_.begin(), resources_.end(),
                                        [](const auto& entry) { return entry.second.kind == Kind::Device; }));
}

bool SimHidBus::failing(SimCall call) {
  int slot = static_cast<int>(call);
  // Counted before the decision, so numbers start at 1 and failed calls count too.
  unsigned number = ++callCounts_[slot];
  if (recordCallLog_) callLog_.push_back(call);
  std::vector<unsigned>& planned = failAt_[slot];
  auto hit = std::find(planned.begin(), planned.end(), number);
  if (hit != planned.end()) {
    // Removed so that it fires once. A second plan for the same number stays behind without
    // effect, since the count has moved on.
    planned.erase(hit);
    return true;
  }
  return failEvery_[slot];
}

void SimHidBus::noteMisuse(const std::string& what) { misuse_.push_back(what); }

HANDLE SimHidBus::newHandle(Resource resource) {
  // The first handle after a reset is 0x1010, and closed handles' values are not handed out again
  // before the next one.
  nextHandle_ += 0x10;
  resources_.emplace(nextHandle_, std::move(resource));
  return reinterpret_cast<HANDLE>(nextHandle_);
}

SimHidBus::Resource* SimHidBus::find(HANDLE handle, Kind kind) {
  auto found = resources_.find(reinterpret_cast<std::uintptr_t>(handle));
  // An unknown handle and one of another kind both give null, so an event passed as a device is
  // not found.
  if (found == resources_.end() || found->second.kind != kind) return nullptr;
  return &found->second;
}

SimHidBus::Interface* SimHidBus::interfaceNumbered(int number) {
  if (number < 0 || number >= static_cast<int>(interfaces_.size())) return nullptr;
  // Unplugged interfaces are returned too; callers that care must look at present.
  return &interfaces_[number];
}
