// A Wii Remote made with /dev/uhid: a Bluetooth HID device with Nintendo's identifiers and
// the remote's report descriptor, answering with the simulator's protocol model
// (SimWiimote). A thread of its own carries reports between the kernel and the model at
// their exact lengths, on the real clock. The player side goes through with(), under the
// lock that the thread holds while it serves the model.
#ifndef TESTS_KERNEL_GUEST_UHIDREMOTE_H
#define TESTS_KERNEL_GUEST_UHIDREMOTE_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimWiimote.h"

struct SentReport {
  std::uint8_t id;
  std::size_t length;
};

class UhidRemote {
 public:
  static constexpr std::uint16_t nintendoVendorId = 0x057E;
  static constexpr std::uint16_t wiimoteProductId = 0x0306;
  static constexpr std::uint16_t wiimotePlusProductId = 0x0330;

  // The device appears when created; a productId other than the remote's two (0x0306, and
  // 0x0330 for the Wii Remote Plus) makes a stranger that the handset libraries must pass
  // over.
  explicit UhidRemote(const std::string& name, std::uint16_t productId = wiimoteProductId);
  ~UhidRemote();
  UhidRemote(const UhidRemote&) = delete;
  UhidRemote& operator=(const UhidRemote&) = delete;

  bool created() const { return fd_ >= 0; }
  // The unique identifier the device was created with (a Bluetooth address on a real one).
  const std::string& uniq() const { return uniq_; }
  // The /dev/hidrawN path of this device once the kernel has made it (waits at most
  // limitMs), or "" when it has not.
  std::string waitForHidraw(int limitMs) const;
  // Waits until nothing has been sent to the remote for quietMs, at most limitMs in all: a
  // kernel driver bound to it has finished its own set-up.
  bool waitForQuiet(int quietMs = 400, int limitMs = 5000);
  // The kernel driver bound to the HID device of a hidraw node ("hid-generic", "wiimote"),
  // or "" when none is.
  static std::string driverOf(const std::string& hidrawPath);
  // Removes the device from the kernel; the model stays readable.
  void destroy();

  void with(const std::function<void(SimWiimote&)>& action);
  // Every output report the kernel passed on, in order, and those of a length other than
  // the descriptor's for their ID.
  std::vector<SentReport> sentReports();
  std::vector<SentReport> misfitReports();
  bool opened() const { return opened_; }
  // Called with each input report right after it went to the kernel, on the remote's thread
  // and under the model's lock (so with() is not to be called from it).
  void observeInputReports(std::function<void(const WiiReport&)> observer);
  // In the observer: when the write of the report it sees began, on the steady clock
  // (CLOCK_MONOTONIC). A reader may have the report before the write returns.
  std::int64_t reportWriteBeganNs() const { return writeBeganNs_; }

  // Output reports reach hook before the model; one the hook has answered (it returns true)
  // does not reach the model. The hook runs on the remote's thread, under its lock.
  using OutputHook = std::function<bool(const std::uint8_t* report, std::size_t size)>;
  void setOutputHook(OutputHook hook);
  // Sends an input report as it is, beside the model's own.
  void sendInputReport(const std::uint8_t* report, std::size_t length);

 private:
  void serve();
  void handleEvent();
  void sendDueReports();

  int fd_ = -1;
  std::string uniq_;
  std::mutex lock_;
  SimWiimote model_;
  std::vector<SentReport> sent_;
  std::vector<SentReport> misfits_;
  OutputHook outputHook_;
  std::function<void(const WiiReport&)> observer_;
  std::int64_t writeBeganNs_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;
};

#endif
