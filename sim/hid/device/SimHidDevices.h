// Simulated HID devices behind the HID device layer's own functions (HidDevice.h, provided
// by SimHidDevicePlatform.cpp): devices in a fixed listing order, some of them Wii Remotes
// (SimWiimote), each open handle with its own queue of input reports as the kernels keep
// one, unplugging, failing writes, scripted input, a simulated clock that reads cost nothing
// of, and a record of the output reports at the lengths they were written. No platform's
// rules: what the report protocol above the layer sees of any device.
#ifndef SIM_HID_DEVICE_SIMHIDDEVICES_H
#define SIM_HID_DEVICE_SIMHIDDEVICES_H

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HidDevice.h"
#include "SimBytes.h"
#include "SimWiimote.h"

class SimHidDevices {
 public:
  static constexpr std::uint16_t nintendoVendorId = 0x057E;
  static constexpr std::uint16_t wiimoteProductId = 0x0306;

  static SimHidDevices& instance();

  // No devices at time 0, nothing failing, nothing recorded.
  void reset();

  // Listing, in the order added.
  void addDevice(std::uint16_t vendorId, std::uint16_t productId);
  SimWiimote& addRemote(std::uint16_t productId = wiimoteProductId);
  // A slot of an adapter that lists a remote whether one is there or not: every write to it
  // fails.
  void addEmptySlot();
  SimWiimote& remote(int number = 0);
  // The remote leaves the listing; reads and writes on its open handles fail.
  void unplug(const SimWiimote& remote);

  // Clock.
  std::uint64_t nowMs() const { return nowMs_; }
  void advanceMs(std::uint64_t ms) { nowMs_ += ms; }

  // The nth write from now fails, once.
  void failWrite(unsigned nth = 1) { failingWrites_.push_back(writes_ + nth); }
  // Reads wait in vain while input is held.
  void holdInput(bool held) { inputHeld_ = held; }
  // Each entry goes to the next read of a remote in place of what the remote would send (up
  // to the read's capacity); an empty entry lets that read time out.
  void scriptInput(const SimBytes& report) { script_.push_back(report); }
  std::size_t scriptedInputLeft() const { return script_.size(); }
  // A queue of input reports per open handle: every report the remote sends from now on
  // waits there until read. When it holds capacity reports, dropOldest makes room by dropping
  // the oldest (Windows' HID class, 32 by default); otherwise the arriving one is dropped
  // (hidraw, 64). Capacity 0 (the default): each read takes what the remote sends then.
  void queueInput(std::size_t capacity, bool dropOldest);

  // Records.
  const std::vector<SimBytes>& sentReports() const { return sentReports_; }
  void clearSentReports() { sentReports_.clear(); }
  unsigned reads() const { return reads_; }
  unsigned writes() const { return writes_; }
  int openHandles() const { return static_cast<int>(handles_.size()); }
  const std::vector<std::string>& misuse() const { return misuse_; }

  // The device layer's operations (SimHidDevicePlatform.cpp).
  std::int32_t list(const HidMatch& match, HidDeviceInfo* devices, std::int32_t capacity) const;
  int open(const char* path);
  std::int32_t read(int handle, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs);
  bool write(int handle, const std::uint8_t* report, std::uint32_t length);
  bool close(int handle);

 private:
  struct Device {
    std::uint16_t vendorId;
    std::uint16_t productId;
    std::string path;
    bool present;
    bool emptySlot;
    std::unique_ptr<SimWiimote> remote;
    std::uint64_t sentUpToMs;  // the remote's reports up to here are in the queues
  };
  struct Handle {
    Device* device;
    std::deque<WiiReport> queued;
  };

  SimHidDevices() = default;
  Device& add(std::uint16_t vendorId, std::uint16_t productId);
  Handle* find(int handle);
  void fillQueues(Device& device);
  std::int32_t give(const std::uint8_t* report, std::size_t length, std::uint8_t* buffer, std::uint32_t capacity);
  std::int32_t readScripted(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs);
  std::int32_t readRemote(Handle& handle, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t timeoutMs);

  std::deque<Device> devices_;
  std::map<int, Handle> handles_;
  int nextHandle_ = 1;
  std::uint64_t nowMs_ = 0;
  bool inputHeld_ = false;
  std::size_t queueCapacity_ = 0;
  bool queueDropsOldest_ = false;
  std::deque<SimBytes> script_;
  std::vector<unsigned> failingWrites_;
  unsigned reads_ = 0;
  unsigned writes_ = 0;
  std::vector<SimBytes> sentReports_;
  std::vector<std::string> misuse_;
};

#endif
