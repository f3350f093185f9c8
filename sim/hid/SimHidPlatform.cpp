// The platform operations of the HID link over the simulated bus: what each does, its
// argument checks, and its failure when the test asks for one. Each call of the bus holds the
// simulated world's lock (SimWorldLock.h); GetLastError needs none, being kept per thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "SimHidBus.h"
#include "SimWorldLock.h"

namespace {

// Both what getHidGuid hands out and what getClassDevs and enumDeviceInterfaces compare against; a
// caller passing another GUID gets an empty list.
constexpr GUID hidGuid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// The status values go into OVERLAPPED::Internal, while the ERROR_ codes below go to the thread's
// last error. getOverlappedResult turns the one into the other.
constexpr DWORD statusSuccess = 0;
constexpr DWORD statusCancelled = 0xC0000120u;
constexpr DWORD statusDeviceError = 0xC0000185u;  // STATUS_IO_DEVICE_ERROR
// Win32 error codes, as GetLastError gives them.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
// The output report length of a Wii Remote's HID interface: its longest output report.
constexpr DWORD outputReportLength = 22;
// Its address serves as the process heap's handle, which heapAlloc and heapFree compare against;
// the char's value is not used.
char heapToken;
// failWith is its one writer. A call that succeeds does not clear it, and some failures leave it
// alone, so it may still hold the code of an earlier call.
thread_local DWORD callingThreadLastError = 0;
// A wait blocked in real time (blockIdleWaits) gives the world's lock up until an event is set.
std::condition_variable eventSet;
// Atomic, so that blockedWaits can be read by a thread that does not hold the world's lock.
std::atomic<int> waitsBlocked{0};

// GUID has no padding (4 + 2 + 2 + 8 = 16 bytes), so comparing bytes is the same as comparing
// fields.
bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The values that failed creation calls return: null from createEvent, INVALID_HANDLE_VALUE from
// createFile and getClassDevs. Where a method asks this, passing such a value on fails the call
// but is not noted as misuse.
bool isSentinel(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

}  // namespace

void SimHidBus::getHidGuid(GUID* guid) {
  *guid = failing(SimCall::HidD_GetHidGuid) ? GUID{} : hidGuid;
}

// Works from the handle's link to its interface entry and does not look at present, so a handle
// opened earlier still gives the ids after the device has gone.
BOOLEAN SimHidBus::getAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes) {
  if (failing(SimCall::HidD_GetAttributes)) return FALSE;
  Resource* resource = find(device, Kind::Device);
  if (resource == nullptr) {
    if (!isSentinel(device)) noteMisuse("HidD_GetAttributes on an unknown handle");
    return FALSE;
  }
  if (resource->device->fault == SimFault::NoAttributes) return FALSE;
  attributes->VendorID = resource->device->vendorId;
  attributes->ProductID = resource->device->productId;
  attributes->VersionNumber = 0x0100;
  return TRUE;
}

HDEVINFO SimHidBus::getClassDevs(const GUID* guid, LPCSTR enumerator, HWND parent, DWORD flags) {
  if (failing(SimCall::SetupDiGetClassDevsA)) return INVALID_HANDLE_VALUE;
  // Noted, but the call goes on and still returns a list.
  if (enumerator != nullptr || parent != nullptr || flags != (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {
    noteMisuse("SetupDiGetClassDevsA arguments");
  }
  // The list is a snapshot of entry numbers taken now; a device that comes or goes later does not
  // change it.
  Resource list{Kind::List};
  // Another class GUID is no failure: the caller gets a valid handle to a list with no members,
  // which must be destroyed like any other.
  if (guid != nullptr && sameGuid(*guid, hidGuid)) {
    for (const Interface& entry : interfaces_) {
      if (entry.present) list.members.push_back(entry.number);
    }
  }
  return newHandle(std::move(list));
}

BOOL SimHidBus::enumDeviceInterfaces(HDEVINFO listHandle, SP_DEVINFO_DATA* info, const GUID* guid, DWORD index,
                                     SP_DEVICE_INTERFACE_DATA* data) {
  if (failing(SimCall::SetupDiEnumDeviceInterfaces)) return FALSE;
  Resource* list = find(listHandle, Kind::List);
  if (list == nullptr) {
    if (!isSentinel(listHandle)) noteMisuse("SetupDiEnumDeviceInterfaces on an unknown list");
    return FALSE;
  }
  if (info != nullptr || data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    noteMisuse("SetupDiEnumDeviceInterfaces arguments");
    return FALSE;
  }
  // How the caller finds the end of the list: with two members, index 0 and 1 succeed and index 2
  // returns FALSE.
  if (guid == nullptr || !sameGuid(*guid, hidGuid) || index >= list->members.size()) return FALSE;
  data->InterfaceClassGuid = hidGuid;
  data->Flags = 1;
  // Carries the interface's number to getInterfaceDetail, which takes the 1 off again. Number 0
  // travels as 1, so a record left zeroed reads as -1 and not as the first interface.
  data->Reserved = static_cast<DWORD>(list->members[index]) + 1;
  return TRUE;
}

// The first call only sizes the record and reports failure, as the real one does.
BOOL SimHidBus::getInterfaceDetail(HDEVINFO listHandle, SP_DEVICE_INTERFACE_DATA* data,
                                   SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize, DWORD* requiredSize,
                                   SP_DEVINFO_DATA* info) {
  // Asked first but acted on only after the argument checks, so wrong arguments are noted even in
  // a call that the test wants to fail.
  bool fail = failing(SimCall::SetupDiGetDeviceInterfaceDetailA);
  Resource* list = find(listHandle, Kind::List);
  // The list handle is checked as well, so details have to be fetched before destroyList, although
  // the number in data is what finds the entry.
  Interface* entry = data != nullptr ? interfaceNumbered(static_cast<int>(data->Reserved) - 1) : nullptr;
  if (list == nullptr || entry == nullptr || info != nullptr) {
    noteMisuse("SetupDiGetDeviceInterfaceDetailA arguments");
    return FALSE;
  }
  if (fail) return FALSE;
  // The size field, the path and its terminating zero: a path of 40 characters needs 4 + 40 + 1 =
  // 45 bytes.
  DWORD needed = static_cast<DWORD>(sizeof(DWORD) + entry->path.size() + 1);
  if (detail == nullptr) {
    if (detailSize != 0) noteMisuse("detail size without a buffer");
    if (requiredSize != nullptr) {
      *requiredSize = overrideDetailSize_ ? detailSizeOverride_ : needed;
      // An override answers one sizing call; the next one reports the true size again unless the
      // test sets another.
      overrideDetailSize_ = false;
    }
    return FALSE;
  }
  // cbSize is the size of the declared structure, not of the longer buffer that holds the path.
  if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
    noteMisuse("detail record size field");
    return FALSE;
  }
  auto buffer = buffers_.find(detail);
  // buffers_ knows what heapAlloc gave out. Claiming 60 bytes for a block of 45 is noted, claiming
  // fewer than it has is not.
  if (buffer == buffers_.end() || buffer->second < detailSize) noteMisuse("detail buffer not from the heap");
  // Tested before the copy, so a buffer that is one byte short is left as it was instead of
  // receiving a cut path.
  if (detailSize < needed || entry->fault == SimFault::NoDetail) return FALSE;
  std::memcpy(detail->DevicePath, entry->path.c_str(), entry->path.size() + 1);
  if (requiredSize != nullptr) *requiredSize = needed;
  return TRUE;
}

BOOL SimHidBus::destroyList(HDEVINFO listHandle) {
  if (failing(SimCall::SetupDiDestroyDeviceInfoList)) return FALSE;
  if (find(listHandle, Kind::List) == nullptr) {
    if (!isSentinel(listHandle)) noteMisuse("SetupDiDestroyDeviceInfoList on an unknown list");
    return FALSE;
  }
  // The handle's value is the key in resources_, so after the erase the same handle is unknown and
  // a second destroy is noted as misuse.
  resources_.erase(reinterpret_cast<std::uintptr_t>(listHandle));
  return TRUE;
}

HANDLE SimHidBus::createFile(LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD creation,
                             DWORD flags, HANDLE templateFile) {
  if (failing(SimCall::CreateFileA)) {
    failWith(ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  // Unexpected arguments are noted but do not stop the open.
  if (access != (GENERIC_READ | GENERIC_WRITE) || share != (FILE_SHARE_READ | FILE_SHARE_WRITE) ||
      security != nullptr || creation != OPEN_EXISTING || flags != FILE_FLAG_OVERLAPPED || templateFile != nullptr) {
    noteMisuse("CreateFileA arguments");
  }
  // The first entry with this path decides. One that is not present gives the same error as a path
  // that matches nothing.
  for (Interface& entry : interfaces_) {
    if (entry.path != path) continue;
    if (!entry.present) {
      failWith(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    if (entry.fault == SimFault::CannotOpen) {
      failWith(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    // Each open gets a Resource of its own, with its own pending transfers and input copies, while
    // the interface entry is shared by all handles on it. The entry's address is kept, so it must
    // stay in place while a handle is open.
    Resource device{Kind::Device};
    device.device = &entry;
    HANDLE handle = newHandle(std::move(device));
    deviceLog_.push_back("open " + std::to_string(entry.number));
    // Asked after newHandle, so the peak can take in the handle just made.
    if (openDeviceCount() > maxOpenDevices_) maxOpenDevices_ = openDeviceCount();
    return handle;
  }
  failWith(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

// Only manual-reset events: a wait leaves them set, as the device layer relies on.
HANDLE SimHidBus::createEvent(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCSTR name) {
  if (failing(SimCall::CreateEventA)) return nullptr;
  if (security != nullptr || !manualReset || name == nullptr || name[0] != '\0') {
    noteMisuse("CreateEventA arguments");
  }
  Resource event{Kind::Event};
  event.signalled = initialState != FALSE;
  return newHandle(std::move(event));
}

// Used by the completions too, where an unknown event is passed over silently. It sets the flag
// but does not wake a wait blocked in blockUntilSet; setEvent does that.
void SimHidBus::signal(HANDLE event) {
  if (Resource* resource = find(event, Kind::Event)) resource->signalled = true;
}

BOOL SimHidBus::setEvent(HANDLE event) {
  if (failing(SimCall::SetEvent)) return FALSE;
  if (find(event, Kind::Event) == nullptr) {
    if (!isSentinel(event)) noteMisuse("SetEvent on an unknown handle");
    return failWith(ERROR_INVALID_HANDLE);
  }
  // The flag has to be set before the wake-up, because a woken wait looks at the flags again and
  // goes back to sleep if none of its own is set. All are woken since they may wait on different
  // events.
  signal(event);
  eventSet.notify_all();
  return TRUE;
}

// What reaches the wire, and whether the remote takes it: on the stacks that pass lengths or
// refuse short writes, the remote ignores a report that is not of its own length.
void SimHidBus::deliverToRemote(Interface* device, const std::uint8_t* bytes, DWORD length, bool viaSetReport) {
  DWORD wire = length;
  // A report of 3 bytes leaves as 22 on this stack.
  if (stack_ == SimStack::PadsWrites && !viaSetReport && length < outputReportLength) wire = outputReportLength;
  // A set-report call always brings 22 bytes, but a remote is sent the report's own length: if
  // wiiOutputLength gives 2 for its first byte, 2 go out. Where it gives 0, the caller's length
  // stands.
  if (viaSetReport && device->remote) wire = wiiOutputLength(bytes[0]) != 0 ? wiiOutputLength(bytes[0]) : length;
  // Copies the shorter of the two lengths, so it does not read past the caller's bytes; the resize
  // then fills up with zeros. Length 3 and wire 22 give 3 bytes and 19 zeros, length 22 and wire 2
  // just the first 2 bytes.
  SimBytes sent(bytes, bytes + (wire < length ? wire : length));
  sent.resize(wire, 0);
  // Recorded before the remote's decision, so the log also holds reports that the remote ignores.
  sentReports_.push_back(sent);
  bool strict = stack_ != SimStack::PadsWrites;
  // On a strict stack a plain write of 22 bytes for a report 2 bytes long is ignored; on the
  // padding stack the remote is handed whatever length arrives.
  if (device->remote && (!strict || wire == wiiOutputLength(bytes[0]))) {
    device->remote->receiveOutputReport(sent.data(), sent.size(), nowMs_);
  }
}

void SimHidBus::deliverWrite(Interface* device, const std::uint8_t* bytes, DWORD length) {
  deliverToRemote(device, bytes, length, false);
}

// HidD_SetOutputReport sends the report through the class driver's own request and returns
// when it is done. It wants the whole output report length.
BOOLEAN SimHidBus::setOutputReport(HANDLE file, void* report, ULONG length) {
  if (failing(SimCall::HidD_SetOutputReport)) return FALSE;
  Resource* device = find(file, Kind::Device);
  if (device == nullptr || report == nullptr) {
    noteMisuse("HidD_SetOutputReport arguments");
    return FALSE;
  }
  // A stack that passes lengths refuses this route altogether, and the others refuse anything but
  // exactly 22 bytes. These refusals leave the last error unchanged.
  if (!device->device->present || length != outputReportLength || stack_ == SimStack::PassesLengths) return FALSE;
  if (device->device->fault == SimFault::EmptySlot) return failWith(ERROR_GEN_FAILURE);
  // Counts the reports that went through, not the attempts refused above.
  ++setOutputReports_;
  deliverToRemote(device->device, static_cast<const std::uint8_t*>(report), length, true);
  return TRUE;
}

// kernel32 marks the record pending before the request goes down; a request refused at
// once leaves it so, signals nothing and reports its error through GetLastError only.
BOOL SimHidBus::writeFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped) {
  Resource* device = find(file, Kind::Device);
  if (device == nullptr || overlapped == nullptr || overlapped->Offset != 0 || overlapped->OffsetHigh != 0) {
    noteMisuse("WriteFile arguments");
    return failWith(ERROR_INVALID_HANDLE);
  }
  // A handle is meant to have one transfer pending at a time, so an unfinished read counts against
  // a write too. It is noted and the call goes on.
  if (device->read.active || device->write.active) noteMisuse("WriteFile while I/O is pending on the record");
  overlapped->Internal = STATUS_PENDING;
  // Cleared for the new transfer; an event still set from the last one would end the next wait at
  // once.
  if (Resource* event = find(overlapped->hEvent, Kind::Event)) event->signalled = false;
  if (failing(SimCall::WriteFile)) return failWith(ERROR_GEN_FAILURE);
  if (!device->device->present) return failWith(ERROR_DEVICE_NOT_CONNECTED);
  if (device->device->fault == SimFault::EmptySlot) return failWith(ERROR_GEN_FAILURE);
  if (stack_ == SimStack::RefusesShortWrites && length < outputReportLength) return failWith(ERROR_INVALID_USER_BUFFER);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // Any one of these makes the write finish later, in a wait; otherwise it is delivered before the
  // call returns.
  if (pendNextWrite_ || failNextWriteCompletion_ || !writesAtOnce_) {
    // A write held back by the test has its own delay in place of the usual latency. At time 1000
    // with a latency of 8 it completes at 1008.
    std::uint64_t latency = pendNextWrite_ ? pendingWriteDelayMs_ : writeLatencyMs_;
    // Keeps the pointers and not the bytes, so the buffer and the record must live until the write
    // completes or is cancelled. The thread's id is what cancelIo later compares.
    device->write = PendingIo{true,        nullptr, bytes, length, overlapped, nowMs_ + latency, failNextWriteCompletion_,
                              false,       std::this_thread::get_id()};
    // Both requests apply to one write, so they are cleared as soon as it has taken them up.
    pendNextWrite_ = false;
    failNextWriteCompletion_ = false;
    return failWith(ERROR_IO_PENDING);
  }
  deliverWrite(device->device, bytes, length);
  // Asked once and kept for both results, because writtenCount uses up a pending request to
  // shorten.
  DWORD count = writtenCount(length);
  if (written != nullptr) *written = count;
  overlapped->Internal = statusSuccess;
  overlapped->InternalHigh = count;
  // The event is set even though the write finished within the call, so a caller that waits anyway
  // returns at once.
  signal(overlapped->hEvent);
  return TRUE;
}

// The byte count the stack reports for a completed write of length bytes.
DWORD SimHidBus::writtenCount(DWORD length) {
  // A nonzero reportedWriteBytes_ replaces the true count, whatever the length was; zero means no
  // override.
  DWORD count = reportedWriteBytes_ != 0 ? reportedWriteBytes_ : length;
  if (shortenNextWrite_) {
    shortenNextWrite_ = false;
    // A completed write of 22 bytes is reported as 21. Zero stays zero, since the unsigned count
    // would otherwise wrap to its largest value.
    count = count == 0 ? 0 : count - 1;
  }
  return count;
}

// Returns FALSE so that a BOOL method can record the error and fail in one statement; methods with
// another failure value call it and return their own.
BOOL SimHidBus::failWith(DWORD error) {
  callingThreadLastError = error;
  return FALSE;
}

DWORD SimHidBus::lastError() { return callingThreadLastError; }

BOOL SimHidBus::readFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped) {
  Resource* device = find(file, Kind::Device);
  if (device == nullptr || overlapped == nullptr || overlapped->Offset != 0 || overlapped->OffsetHigh != 0) {
    noteMisuse("ReadFile arguments");
    return failWith(ERROR_INVALID_HANDLE);
  }
  if (device->read.active || device->write.active) noteMisuse("ReadFile while I/O is pending on the record");
  overlapped->Internal = STATUS_PENDING;
  if (Resource* event = find(overlapped->hEvent, Kind::Event)) event->signalled = false;
  if (failing(SimCall::ReadFile)) return failWith(ERROR_GEN_FAILURE);
  if (!device->device->present) return failWith(ERROR_DEVICE_NOT_CONNECTED);
  // Recorded as active before input is looked for, because completeRead takes the buffer, length
  // and record from here. The completion time stays 0: a read's time comes from inputDue instead.
  device->read = PendingIo{true,  static_cast<std::uint8_t*>(buffer), nullptr, length, overlapped, 0, false,
                           false, std::this_thread::get_id()};
  fillQueue(*device->device);
  std::uint64_t due = 0;
  // Input due now completes the read within the call. At time 1000, input due at 1005 leaves it
  // pending for a wait to complete, and until then buffer and record must stay alive.
  if (!inputHeld_ && inputDue(*device, due) && due <= nowMs_) {
    completeRead(*device);
    if (read != nullptr) *read = overlapped->InternalHigh;
    return TRUE;
  }
  return failWith(ERROR_IO_PENDING);
}

// Scripted input comes first; a remote without a script answers for itself.
bool SimHidBus::inputDue(const Resource& handle, std::uint64_t& dueMs) const {
  // Tells whether a read on this handle could complete and when, without taking anything out;
  // completeRead does the taking, in the same order of sources.
  const Interface& device = *handle.device;
  if (device.remote == nullptr) return false;
  if (!script_.empty()) {
    dueMs = nowMs_;
    // An empty entry at the front is a scripted silence: nothing is due, and the entries behind it
    // wait until waitForObjects removes it.
    return !script_.front().empty();
  }
  if (!handle.copies.empty() || !device.queued.empty()) {
    dueMs = nowMs_;
    return true;
  }
  // The time given here may lie ahead of the clock, so callers compare it with now or with their
  // deadline.
  return device.remote->nextInputTime(nowMs_, dueMs);
}

// Call it only with a read active and after inputDue has said yes: the script's front and the
// remote are used without a further check.
void SimHidBus::completeRead(Resource& device) {
  DWORD count = 0;
  if (!script_.empty()) {
    const SimBytes& report = script_.front();
    // A buffer shorter than the report gets its beginning and the rest is lost: 22 bytes read into
    // 16 drop the last 6. The entry is removed whole either way.
    count = device.read.length < report.size() ? device.read.length : static_cast<DWORD>(report.size());
    std::memcpy(device.read.readBuffer, report.data(), count);
    script_.pop_front();
  } else {
    fillQueue(*device.device);
    WiiReport report;
    // Copies come before the device's queue because another handle took them from it earlier, so
    // they are older. They are not handed round again, or two handles would pass the same report
    // back and forth.
    if (!device.copies.empty()) {
      report = device.copies.front();
      device.copies.pop_front();
    } else {
      if (device.device->queued.empty()) {
        report = device.device->remote->takeInputReport(nowMs_);
      } else {
        report = device.device->queued.front();
        device.device->queued.pop_front();
      }
      // A report fresh from the device goes to the other handles at the moment one reader takes
      // it. Scripted input does not come through here and reaches the reading handle alone.
      copyToOtherHandles(device, report);
    }
    count = device.read.length < report.size() ? device.read.length : static_cast<DWORD>(report.size());
    std::memcpy(device.read.readBuffer, report.data(), count);
  }
  // From here the handle can start its next transfer, and getOverlappedResult finds status and
  // count in the record.
  device.read.overlapped->Internal = statusSuccess;
  device.read.overlapped->InternalHigh = count;
  device.read.active = false;
  signal(device.read.overlapped->hEvent);
}

// Every open handle of a device receives each input report, as both kernels give each
// handle its own queue; a handle that is not read keeps the latest ones (Windows' 32).
void SimHidBus::copyToOtherHandles(const Resource& reader, const WiiReport& report) {
  constexpr std::size_t copiesKept = 32;
  for (auto& entry : resources_) {
    Resource& other = entry.second;
    if (other.kind != Kind::Device || &other == &reader || other.device != reader.device) continue;
    // The oldest copy makes room: with 32 waiting, the 33rd report pushes out the first.
    if (other.copies.size() >= copiesKept) other.copies.pop_front();
    other.copies.push_back(report);
  }
}

// A pending write reads its buffer only when it finishes, as an asynchronous write may.
void SimHidBus::completeWrite(Resource& device) {
  // Nothing reaches the remote or the log of sent reports in this case, and getOverlappedResult
  // turns the status into ERROR_GEN_FAILURE.
  if (device.write.completesInError) {
    device.write.overlapped->Internal = statusDeviceError;
    device.write.overlapped->InternalHigh = 0;
  } else {
    deliverWrite(device.device, device.write.writeBuffer, device.write.length);
    device.write.overlapped->Internal = statusSuccess;
    device.write.overlapped->InternalHigh = writtenCount(device.write.length);
  }
  device.write.active = false;
  signal(device.write.overlapped->hEvent);
}

DWORD SimHidBus::waitForSingleObject(HANDLE object, DWORD timeoutMs) {
  if (failing(SimCall::WaitForSingleObject)) return WAIT_FAILED;
  return waitForObjects(&object, 1, timeoutMs);
}

// Any one of the objects (waitAll is not modelled): the lowest index of those set.
DWORD SimHidBus::waitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs) {
  if (failing(SimCall::WaitForMultipleObjects)) return WAIT_FAILED;
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr || waitAll) {
    noteMisuse("WaitForMultipleObjects arguments");
    failWith(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return waitForObjects(objects, count, timeoutMs);
}

// Each object must be an open event, as the result of find is used unchecked; waitForObjects makes
// sure of that before it asks. Returns -1 when none is set.
int SimHidBus::signalledIndex(const HANDLE* objects, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    if (find(objects[i], Kind::Event)->signalled) return static_cast<int>(i);
  }
  return -1;
}

// A wait's end by its time-out, which the clock passes.
DWORD SimHidBus::timedOut(DWORD timeoutMs) {
  // The simulated clock jumps by the whole time-out without real time passing here. A poll with
  // time-out 0 moves nothing and is not counted.
  nowMs_ += timeoutMs;
  if (timeoutMs > 0) ++timedOutWaits_;
  return WAIT_TIMEOUT;
}

// Until another thread sets one of the events, or the time-out passes in real time too. The
// call holds the world's lock (SimWorldLock.h), which the wait gives up meanwhile; without
// one no other thread could call in safely.
DWORD SimHidBus::blockUntilSet(const HANDLE* objects, DWORD count, DWORD timeoutMs) {
  std::mutex* world = simulatedWorldLock();
  // Does not block in this case but ends as a simulated time-out straight away.
  if (world == nullptr) {
    noteMisuse("a wait blocked in real time without a world lock");
    return timedOut(timeoutMs);
  }
  // The calling thread already owns the mutex, so the lock adopts it; locking again would
  // deadlock. wait_for needs a unique_lock to let go of the mutex and take it back.
  std::unique_lock<std::mutex> turn(*world, std::adopt_lock);
  // Raised while the lock is still held. A thread that reads a count above zero and then calls in
  // gets the lock once the wait has let go of it, so its setEvent is not missed.
  ++waitsBlocked;
  bool set = eventSet.wait_for(turn, std::chrono::milliseconds(timeoutMs),
                               [&] { return signalledIndex(objects, count) >= 0; });
  --waitsBlocked;
  // Gives up ownership without unlocking, because the call's own hold still has to unlock the
  // mutex; otherwise it would be unlocked twice.
  turn.release();
  // The simulated clock moves on only for a time-out; being woken leaves it where it is.
  if (!set) return timedOut(timeoutMs);
  return WAIT_OBJECT_0 + static_cast<DWORD>(signalledIndex(objects, count));
}

int SimHidBus::blockedWaits() { return waitsBlocked.load(); }

// What ends the wait first: an event already set, a cancellation finishing late, the earliest
// completion of any I/O that signals one of the events, or the time-out.
DWORD SimHidBus::waitForObjects(const HANDLE* objects, DWORD count, DWORD timeoutMs) {
  // The handles are all checked before anything happens, so one bad handle fails the wait with
  // clock and transfers untouched.
  for (DWORD i = 0; i < count; ++i) {
    if (find(objects[i], Kind::Event) == nullptr) {
      if (!isSentinel(objects[i])) noteMisuse("a wait on an unknown handle");
      failWith(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  // An event already set ends the wait without time passing or any transfer being completed.
  int already = signalledIndex(objects, count);
  if (already >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(already);
  // Transfers are tied to the wait by the event in their record; one that signals some other event
  // is left pending.
  auto waitedFor = [&](HANDLE event) {
    for (DWORD i = 0; i < count; ++i) {
      if (objects[i] == event) return true;
    }
    return false;
  };
  fillQueues();
  for (auto& entry : resources_) {
    Resource& device = entry.second;
    if (device.kind != Kind::Device) continue;
    for (PendingIo* io : {&device.read, &device.write}) {
      if (io->active && io->cancelling && waitedFor(io->overlapped->hEvent)) {
        // The transfer is marked as cancelling already, so this second call to finishCancel really
        // ends it and sets the event. The clock does not move.
        finishCancel(*io);
        return WAIT_OBJECT_0 + static_cast<DWORD>(signalledIndex(objects, count));
      }
    }
  }

  // The earliest completion, by the deadline, of any I/O that signals one of the events.
  std::uint64_t deadline = nowMs_ + timeoutMs;
  Resource* first = nullptr;
  bool firstIsWrite = false;
  std::uint64_t firstAt = 0;
  auto consider = [&](Resource& device, bool isWrite, std::uint64_t at) {
    // When two transfers are both due at a later moment, say 1020 from time 1000, the one
    // considered first is kept; for a single handle that is the write.
    if (at > deadline || (first != nullptr && at >= firstAt)) return;
    first = &device;
    firstIsWrite = isWrite;
    // Something overdue completes now, so that the clock does not run backwards: due at 990 with
    // the clock at 1000 gives 1000.
    firstAt = at < nowMs_ ? nowMs_ : at;
  };
  for (auto& entry : resources_) {
    Resource& device = entry.second;
    if (device.kind != Kind::Device) continue;
    if (device.write.active && waitedFor(device.write.overlapped->hEvent)) {
      consider(device, true, device.write.completesAtMs);
    }
    std::uint64_t due = 0;
    // Held input, a device that is gone or a scripted silence offers no completion, so a wait on
    // such a read alone runs into its time-out.
    if (device.read.active && waitedFor(device.read.overlapped->hEvent) && !inputHeld_ && device.device->present &&
        inputDue(device, due)) {
      consider(device, false, due);
    }
  }
  if (first == nullptr) {
    // Taken before the script is looked at, so a wait blocked in real time does not use up a
    // silence.
    if (blockIdleWaits_) return blockUntilSet(objects, count, timeoutMs);
    // A scripted silence is used up by the read that timed out on it.
    bool readWaiting = false;
    for (auto& entry : resources_) {
      const Resource& device = entry.second;
      if (device.kind == Kind::Device && device.read.active && waitedFor(device.read.overlapped->hEvent) &&
          device.device->remote != nullptr) {
        readWaiting = true;
      }
    }
    // One empty entry stands for one wait that times out with a read pending, however long its
    // time-out, even 0. A wait without such a read leaves the entry in place.
    if (readWaiting && !script_.empty() && script_.front().empty()) script_.pop_front();
    return timedOut(timeoutMs);
  }
  // The clock goes to the completion and not to the deadline: with 1020 due in a wait that could
  // last until 1050, it stops at 1020.
  nowMs_ = firstAt;
  if (firstIsWrite) {
    completeWrite(*first);
  } else {
    completeRead(*first);
  }
  // Cannot be -1 here: the completed transfer's event is one of the objects, was found open above
  // and has just been set.
  return WAIT_OBJECT_0 + static_cast<DWORD>(signalledIndex(objects, count));
}

// CancelIo cancels the requests the calling thread started on the handle; closing the handle
// cancels all of them.
void SimHidBus::cancelPending(Resource& device, bool anyThread) {
  std::thread::id caller = std::this_thread::get_id();
  bool readCancelled = anyThread || device.read.startedBy == caller;
  bool writeCancelled = anyThread || device.write.startedBy == caller;
  std::uint64_t due = 0;
  // Plays a report arriving just as the read is cancelled: the read completes with data, moving
  // the clock to the input's time if that lies ahead. The request stays set until a cancelled read
  // has input to complete with.
  if (readCancelled && device.read.active && !device.read.cancelling && completeNextCancelledRead_ &&
      device.device->present && inputDue(device, due)) {
    completeNextCancelledRead_ = false;
    if (due > nowMs_) nowMs_ = due;
    completeRead(device);
  }
  // Skipped when the read has just completed above. One already cancelling is skipped too, since
  // another finishCancel would end it before its wait and it would be counted twice.
  if (readCancelled && device.read.active && !device.read.cancelling) {
    ++cancelledReads_;
    finishCancel(device.read);
  }
  if (writeCancelled && device.write.active && !device.write.cancelling) {
    ++cancelledWrites_;
    finishCancel(device.write);
  }
}

// A cancelled transfer completes with nothing delivered; late, it stays pending (and its
// record in use) until a wait on its event.
void SimHidBus::finishCancel(PendingIo& io) {
  // With late cancellation the first call only marks the transfer and the second, from
  // waitForObjects, finishes it. Without it the first call does both.
  if (lateCancellation_ && !io.cancelling) {
    io.cancelling = true;
    return;
  }
  io.active = false;
  io.cancelling = false;
  io.overlapped->Internal = statusCancelled;
  signal(io.overlapped->hEvent);
}

BOOL SimHidBus::cancelIo(HANDLE file) {
  if (failing(SimCall::CancelIo)) return FALSE;
  Resource* device = find(file, Kind::Device);
  if (device == nullptr) {
    noteMisuse("CancelIo on an unknown handle");
    return FALSE;
  }
  // Succeeds even if there was nothing to cancel, or if another thread started the transfer and it
  // therefore stays pending.
  cancelPending(*device, false);
  return TRUE;
}

// Only the form that does not wait: the link waits on its event itself. It reports what
// the transfer's completion says and so cannot fail on its own.
BOOL SimHidBus::getOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
  if (find(file, Kind::Device) == nullptr || overlapped == nullptr || transferred == nullptr || wait) {
    noteMisuse("GetOverlappedResult arguments");
    return failWith(ERROR_INVALID_PARAMETER);
  }
  // A request refused at once also left STATUS_PENDING in its record and reads as incomplete here,
  // so the caller must go by the result of the read or write call first.
  if (overlapped->Internal == STATUS_PENDING) return failWith(ERROR_IO_INCOMPLETE);
  *transferred = overlapped->InternalHigh;
  // A cancelled transfer keeps an error of its own, so the caller can tell it from one that
  // failed; other statuses but success become ERROR_GEN_FAILURE.
  if (overlapped->Internal == statusCancelled) return failWith(ERROR_OPERATION_ABORTED);
  if (overlapped->Internal != statusSuccess) return failWith(ERROR_GEN_FAILURE);
  return TRUE;
}

BOOL SimHidBus::resetEvent(HANDLE eventHandle) {
  if (failing(SimCall::ResetEvent)) return FALSE;
  Resource* event = find(eventHandle, Kind::Event);
  if (event == nullptr) {
    if (!isSentinel(eventHandle)) noteMisuse("ResetEvent on an unknown handle");
    return FALSE;
  }
  event->signalled = false;
  return TRUE;
}

BOOL SimHidBus::closeHandle(HANDLE object) {
  if (failing(SimCall::CloseHandle)) return FALSE;
  auto found = resources_.find(reinterpret_cast<std::uintptr_t>(object));
  // Device lists live in the same table but have their own call, destroyList, so closing one here
  // is misuse.
  if (found == resources_.end() || found->second.kind == Kind::List) {
    if (!isSentinel(object)) noteMisuse("CloseHandle on an unknown handle");
    return FALSE;
  }
  if (found->second.kind == Kind::Device) {
    // Has to come before the erase, which destroys the pending transfers along with the handle's
    // Resource.
    cancelPending(found->second, true);
    deviceLog_.push_back("close " + std::to_string(found->second.device->number));
  }
  resources_.erase(found);
  return TRUE;
}

HANDLE SimHidBus::processHeap() { return &heapToken; }

void* SimHidBus::heapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (failing(SimCall::HeapAlloc)) return nullptr;
  if (heap != &heapToken || flags != 0) noteMisuse("HeapAlloc arguments");
  // malloc may return null for zero bytes, which would look like a failure, so one byte is
  // requested. The table still records 0, the size the caller may use.
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  buffers_[memory] = bytes;
  return memory;
}

BOOL SimHidBus::heapFree(HANDLE heap, DWORD flags, void* memory) {
  if (failing(SimCall::HeapFree)) return FALSE;
  // Memory is freed only if the table knows it. A second free of the same pointer finds no entry
  // and is noted instead of reaching std::free.
  auto found = buffers_.find(memory);
  if (heap != &heapToken || flags != 0 || found == buffers_.end()) {
    noteMisuse("HeapFree arguments");
    return FALSE;
  }
  std::free(memory);
  buffers_.erase(found);
  return TRUE;
}

extern "C" {

// The parameter hides the constant of the same name: here hidGuid is the caller's record. As in
// the other wrappers that take a hold, it is declared first, so the lock covers the whole call and
// is released on return.
void HidD_GetHidGuid(GUID* hidGuid) {
  SimulatedCallHold hold;
  SimHidBus::instance().getHidGuid(hidGuid);
}
BOOLEAN HidD_GetAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes) {
  SimulatedCallHold hold;
  return SimHidBus::instance().getAttributes(device, attributes);
}
BOOLEAN HidD_SetOutputReport(HANDLE device, void* report, ULONG length) {
  SimulatedCallHold hold;
  return SimHidBus::instance().setOutputReport(device, report, length);
}
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags) {
  SimulatedCallHold hold;
  return SimHidBus::instance().getClassDevs(classGuid, enumerator, parent, flags);
}
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* deviceInfo, const GUID* classGuid,
                                 DWORD memberIndex, SP_DEVICE_INTERFACE_DATA* interfaceData) {
  SimulatedCallHold hold;
  return SimHidBus::instance().enumDeviceInterfaces(list, deviceInfo, classGuid, memberIndex, interfaceData);
}
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA* deviceInfo) {
  SimulatedCallHold hold;
  return SimHidBus::instance().getInterfaceDetail(list, interfaceData, detail, detailSize, requiredSize, deviceInfo);
}
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list) {
  SimulatedCallHold hold;
  return SimHidBus::instance().destroyList(list);
}
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security, DWORD creation,
                   DWORD flags, HANDLE templateFile) {
  SimulatedCallHold hold;
  return SimHidBus::instance().createFile(path, access, shareMode, security, creation, flags, templateFile);
}
HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCSTR name) {
  SimulatedCallHold hold;
  return SimHidBus::instance().createEvent(security, manualReset, initialState, name);
}
BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped) {
  SimulatedCallHold hold;
  return SimHidBus::instance().writeFile(file, buffer, length, written, overlapped);
}
BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped) {
  SimulatedCallHold hold;
  return SimHidBus::instance().readFile(file, buffer, length, read, overlapped);
}
// The hold taken here is the lock that blockUntilSet lends out while it waits in real time.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs) {
  SimulatedCallHold hold;
  return SimHidBus::instance().waitForSingleObject(object, timeoutMs);
}
// Runs on the caller's own thread, which matters: cancelPending compares that thread's id with the
// one stored when the transfer began.
BOOL CancelIo(HANDLE file) {
  SimulatedCallHold hold;
  return SimHidBus::instance().cancelIo(file);
}
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
  SimulatedCallHold hold;
  return SimHidBus::instance().getOverlappedResult(file, overlapped, transferred, wait);
}
DWORD GetLastError() { return SimHidBus::lastError(); }
BOOL SetEvent(HANDLE event) {
  SimulatedCallHold hold;
  return SimHidBus::instance().setEvent(event);
}
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs) {
  SimulatedCallHold hold;
  return SimHidBus::instance().waitForMultipleObjects(count, objects, waitAll, timeoutMs);
}
// Touches nothing of the world, so it holds no lock.
void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
BOOL ResetEvent(HANDLE event) {
  SimulatedCallHold hold;
  return SimHidBus::instance().resetEvent(event);
}
BOOL CloseHandle(HANDLE object) {
  SimulatedCallHold hold;
  return SimHidBus::instance().closeHandle(object);
}
HANDLE GetProcessHeap() {
  SimulatedCallHold hold;
  return SimHidBus::instance().processHeap();
}
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  SimulatedCallHold hold;
  return SimHidBus::instance().heapAlloc(heap, flags, bytes);
}
BOOL HeapFree(HANDLE heap, DWORD flags, void* memory) {
  SimulatedCallHold hold;
  return SimHidBus::instance().heapFree(heap, flags, memory);
}

}  // extern "C"
