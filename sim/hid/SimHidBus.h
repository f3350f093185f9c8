// A simulated HID bus behind the platform operations of the HID link (SimHidPlatform.cpp):
// interfaces in a fixed listing order, some of them Wii Remotes (SimWiimote), handles,
// lists, events and heap buffers that are counted, failure injection for every platform
// call, a simulated clock that waits cost nothing of, and a record of the output reports.
// It also checks the arguments of every call and notes each misuse.
#ifndef SIM_HID_SIMHIDBUS_H
#define SIM_HID_SIMHIDBUS_H

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimBytes.h"
#include "SimWin32Api.h"
#include "SimWiimote.h"

enum class SimCall {
  HidD_GetHidGuid,
  HidD_GetAttributes,
  SetupDiGetClassDevsA,
  SetupDiEnumDeviceInterfaces,
  SetupDiGetDeviceInterfaceDetailA,
  SetupDiDestroyDeviceInfoList,
  CreateFileA,
  CreateEventA,
  WriteFile,
  ReadFile,
  WaitForSingleObject,
  CancelIo,
  ResetEvent,
  CloseHandle,
  HeapAlloc,
  HeapFree,
  HidD_SetOutputReport,
  WaitForMultipleObjects,
  SetEvent,
  Count,
};

const char* simCallName(SimCall call);

// What is wrong with a listed interface.
enum class SimFault {
  None,
  CannotOpen,    // CreateFileA fails on its path, as for a keyboard or mouse the system holds
  NoAttributes,  // HidD_GetAttributes fails on its device
  NoDetail,      // its detail record cannot be fetched
  // An empty slot of an adapter that always lists its remotes (a DolphinBar shows four): it
  // opens and describes itself as a remote, and every write to it fails with
  // ERROR_GEN_FAILURE. (A remembered remote that is switched off is an interface with a
  // remote's identifiers and no remote: writes are accepted, nothing ever answers.)
  EmptySlot,
};

struct SimResources {
  int devices = 0;
  int events = 0;
  int lists = 0;
  int buffers = 0;
  bool operator==(const SimResources& other) const {
    return devices == other.devices && events == other.events && lists == other.lists &&
           buffers == other.buffers;
  }
};

// How a Windows HID stack takes an output report written to a Bluetooth remote, and what the
// remote makes of it.
enum class SimStack {
  // WriteFile of any length is sent padded to the output report length, and the remote takes
  // it (Toshiba's stack, and the simulated bus's default).
  PadsWrites,
  // WriteFile sends the length it is given, and the remote ignores a report of any other
  // length than its own (Microsoft's stack from Windows 8 on).
  PassesLengths,
  // WriteFile shorter than the output report length fails at once with
  // ERROR_INVALID_USER_BUFFER; a padded one is sent whole and the remote ignores it;
  // HidD_SetOutputReport of the padded report reaches it (Microsoft's stack on Windows 7).
  RefusesShortWrites,
};

class SimHidBus {
 public:
  static constexpr std::uint16_t nintendoVendorId = 0x057E;
  static constexpr std::uint16_t wiimoteProductId = 0x0306;
  static constexpr std::uint16_t wiimotePlusProductId = 0x0330;

  static SimHidBus& instance();

  // An empty bus at time 0: no interfaces, no failures, nothing recorded.
  void reset();

  // Listing, in the order added. Each returns the interface's number.
  int addDevice(std::uint16_t vendorId, std::uint16_t productId, SimFault fault = SimFault::None);
  SimWiimote& addRemote(SimFault fault = SimFault::None, std::uint16_t productId = wiimoteProductId);
  SimWiimote& remote(int number = 0);
  // The remote leaves the listing; its open handles stay valid, but I/O on them fails.
  void unplug(const SimWiimote& remote);

  // Clock.
  std::uint64_t nowMs() const { return nowMs_; }
  void advanceMs(std::uint64_t ms) { nowMs_ += ms; }

  // Failure injection. failCall: the nth call of that operation from now fails, once.
  void failCall(SimCall call, unsigned nth = 1);
  void failEveryCall(SimCall call, bool fail = true);
  // Reads wait in vain while input is held.
  void holdInput(bool held) { inputHeld_ = held; }
  // As Windows may, complete a cancelled transfer only when its event is next waited for,
  // instead of within CancelIo.
  void finishCancellationsLate(bool late) { lateCancellation_ = late; }
  // A wait that nothing simulated would end before its time-out blocks in real time until
  // another thread sets one of its events (SetEvent), as a wait on Windows does, instead of
  // passing its time-out on the simulated clock at once. For tests of calls from several
  // threads, with a world lock handed over (SimWorldLock.h), which a blocked wait gives up.
  void blockIdleWaits(bool block) { blockIdleWaits_ = block; }
  // How many waits are blocked so now.
  static int blockedWaits();
  // Writes, as a Bluetooth HID stack on Windows does them: every write is accepted pending
  // (FALSE, ERROR_IO_PENDING) and completes latencyMs of simulated time later, reporting as
  // written the byte count the stack chooses (0: the length passed). completeWritesAtOnce
  // makes them complete within the call instead, as a stack may for other devices.
  void setWriteLatencyMs(std::uint64_t latencyMs) { writeLatencyMs_ = latencyMs; }
  void reportWrittenBytes(DWORD bytes) { reportedWriteBytes_ = bytes; }
  void completeWritesAtOnce(bool atOnce) { writesAtOnce_ = atOnce; }
  // The next write is accepted pending and completes after completesAfterMs.
  void leaveNextWritePending(std::uint64_t completesAfterMs);
  // The next write reports one byte fewer than passed as written.
  void shortenNextWrite() { shortenNextWrite_ = true; }
  // The next write is accepted pending and completes with an error, never reaching the
  // device (a Bluetooth link that drops it).
  void failNextWriteCompletion() { failNextWriteCompletion_ = true; }
  // The next detail-size query yields this size (a size below the record's own).
  void reportDetailSizeOnce(DWORD size);
  // Scripted input for hostile streams: each entry goes to the next read of a remote's
  // device in place of what the remote would send, only its own bytes (up to the read's
  // length); an empty entry lets that read time out.
  void scriptInput(const SimBytes& report) { script_.push_back(report); }
  std::size_t scriptedInputLeft() const { return script_.size(); }
  // A queue of input reports per open remote, as the kernels keep one per handle: every report
  // the remote sends from now on waits there until read. When it holds capacity reports,
  // dropOldest makes room by dropping the oldest (Windows' HID class, 32 by default);
  // otherwise the arriving one is dropped (hidraw, 64). Capacity 0: no queue (the default),
  // each read takes what the remote sends at that moment.
  void queueInput(std::size_t capacity, bool dropOldest);
  // The next cancelled read completes with the report that comes next instead, as a read
  // does whose report arrives while its cancellation is on its way.
  void completeNextCancelledRead() { completeNextCancelledRead_ = true; }
  // The stack the remotes' writes go through (default PadsWrites).
  void useStack(SimStack stack) { stack_ = stack; }
  // Output reports each stack form carried: WriteFile and HidD_SetOutputReport.
  unsigned setOutputReports() const { return setOutputReports_; }

  // Records.
  const std::vector<SimBytes>& sentReports() const { return sentReports_; }
  void clearSentReports() { sentReports_.clear(); }
  unsigned calls(SimCall call) const { return callCounts_[static_cast<int>(call)]; }
  unsigned totalCalls() const;
  // Every counted call in order, so that a test can make the k-th one fail.
  const std::vector<SimCall>& callLog() const { return callLog_; }
  // Whether callLog grows (on after reset). Benchmarks turn it off, so that millions of
  // calls do not grow it; the counts go on.
  void recordCallLog(bool on) { recordCallLog_ = on; }
  SimResources outstanding() const;
  int maxOpenDevices() const { return maxOpenDevices_; }
  const std::vector<std::string>& deviceLog() const { return deviceLog_; }
  const std::vector<std::string>& misuse() const { return misuse_; }
  unsigned cancelledWrites() const { return cancelledWrites_; }
  unsigned cancelledReads() const { return cancelledReads_; }
  // Waits that ended by a time-out of more than 0 ms; a wait of 0 ms only looks.
  unsigned timedOutWaits() const { return timedOutWaits_; }
  // The calling thread's last-error value, as GetLastError gives it: kept per thread, as
  // Windows keeps it, so that two libraries on two threads of one process do not see each
  // other's.
  static DWORD lastError();

  // The platform operations (SimHidPlatform.cpp).
  void getHidGuid(GUID* guid);
  BOOLEAN setOutputReport(HANDLE device, void* report, ULONG length);
  BOOLEAN getAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes);
  HDEVINFO getClassDevs(const GUID* guid, LPCSTR enumerator, HWND parent, DWORD flags);
  BOOL enumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA* info, const GUID* guid, DWORD index,
                            SP_DEVICE_INTERFACE_DATA* data);
  BOOL getInterfaceDetail(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* data, SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail,
                          DWORD detailSize, DWORD* requiredSize, SP_DEVINFO_DATA* info);
  BOOL destroyList(HDEVINFO list);
  HANDLE createFile(LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD creation,
                    DWORD flags, HANDLE templateFile);
  HANDLE createEvent(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCSTR name);
  BOOL writeFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped);
  BOOL readFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped);
  DWORD waitForSingleObject(HANDLE object, DWORD timeoutMs);
  DWORD waitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs);
  BOOL setEvent(HANDLE event);
  BOOL cancelIo(HANDLE file);
  BOOL getOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
  BOOL resetEvent(HANDLE event);
  BOOL closeHandle(HANDLE object);
  HANDLE processHeap();
  void* heapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
  BOOL heapFree(HANDLE heap, DWORD flags, void* memory);

 private:
  struct Interface {
    int number;
    std::uint16_t vendorId;
    std::uint16_t productId;
    SimFault fault;
    std::string path;
    bool present;
    std::unique_ptr<SimWiimote> remote;
    std::deque<WiiReport> queued;
    std::uint64_t queuedUpToMs = 0;
  };

  enum class Kind { Device, Event, List };

  struct PendingIo {
    bool active = false;
    std::uint8_t* readBuffer = nullptr;
    const std::uint8_t* writeBuffer = nullptr;
    DWORD length = 0;
    OVERLAPPED* overlapped = nullptr;
    std::uint64_t completesAtMs = 0;  // writes only
    bool completesInError = false;    // writes only
    bool cancelling = false;          // cancelled, completion not yet delivered
    std::thread::id startedBy;        // CancelIo cancels only the calling thread's requests
  };

  struct Resource {
    explicit Resource(Kind resourceKind) : kind(resourceKind) {}
    Kind kind;
    // Device
    Interface* device = nullptr;
    PendingIo read;
    PendingIo write;
    // Event
    bool signalled = false;
    // Device: the input reports that other handles' reads of the same device took from the
    // remote, waiting to be read here
    std::deque<WiiReport> copies;
    // List: the numbers of the interfaces present when it was taken
    std::vector<int> members;
  };

  SimHidBus() = default;

  bool failing(SimCall call);
  BOOL failWith(DWORD error);
  DWORD writtenCount(DWORD length);
  void noteMisuse(const std::string& what);
  HANDLE newHandle(Resource resource);
  Resource* find(HANDLE handle, Kind kind);
  Interface* interfaceNumbered(int number);
  void signal(HANDLE event);
  void deliverWrite(Interface* device, const std::uint8_t* bytes, DWORD length);
  void deliverToRemote(Interface* device, const std::uint8_t* bytes, DWORD length, bool viaSetReport);
  void completeWrite(Resource& device);
  void completeRead(Resource& device);
  void cancelPending(Resource& device, bool anyThread);
  DWORD waitForObjects(const HANDLE* objects, DWORD count, DWORD timeoutMs);
  int signalledIndex(const HANDLE* objects, DWORD count);
  DWORD timedOut(DWORD timeoutMs);
  DWORD blockUntilSet(const HANDLE* objects, DWORD count, DWORD timeoutMs);
  void finishCancel(PendingIo& io);
  bool inputDue(const Resource& handle, std::uint64_t& dueMs) const;
  void copyToOtherHandles(const Resource& reader, const WiiReport& report);
  void fillQueue(Interface& device);
  void fillQueues();
  int openDeviceCount() const;

  std::deque<Interface> interfaces_;
  std::map<std::uintptr_t, Resource> resources_;
  std::map<void*, SIZE_T> buffers_;
  std::uintptr_t nextHandle_ = 0x1000;
  std::uint64_t nowMs_ = 0;

  unsigned callCounts_[static_cast<int>(SimCall::Count)] = {};
  std::vector<unsigned> failAt_[static_cast<int>(SimCall::Count)];
  bool failEvery_[static_cast<int>(SimCall::Count)] = {};
  bool inputHeld_ = false;
  bool pendNextWrite_ = false;
  bool lateCancellation_ = false;
  bool blockIdleWaits_ = false;
  std::uint64_t pendingWriteDelayMs_ = 0;
  std::uint64_t writeLatencyMs_ = 0;
  DWORD reportedWriteBytes_ = 0;
  bool writesAtOnce_ = false;
  bool shortenNextWrite_ = false;
  bool failNextWriteCompletion_ = false;
  std::size_t queueCapacity_ = 0;
  bool queueDropsOldest_ = false;
  bool completeNextCancelledRead_ = false;
  SimStack stack_ = SimStack::PadsWrites;
  unsigned setOutputReports_ = 0;
  bool overrideDetailSize_ = false;
  DWORD detailSizeOverride_ = 0;

  std::deque<SimBytes> script_;
  std::vector<SimCall> callLog_;
  bool recordCallLog_ = true;
  std::vector<SimBytes> sentReports_;
  std::vector<std::string> deviceLog_;
  std::vector<std::string> misuse_;
  int maxOpenDevices_ = 0;
  unsigned cancelledWrites_ = 0;
  unsigned cancelledReads_ = 0;
  unsigned timedOutWaits_ = 0;
};

#endif
