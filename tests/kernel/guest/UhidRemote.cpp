/*
 * Creates a Bluetooth HID device through /dev/uhid and lets a simulated remote answer the kernel.
 * A thread started by the constructor loops in serve: it hands output reports to the hook or the
 * model, then writes the input reports that are due. lock_ guards the model, the hook, the
 * observer and the report lists, which other threads reach through the public methods. destroy
 * stops that thread before it removes the device.
 */
#include "UhidRemote.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include "WiimoteDescriptor.h"

namespace {

constexpr std::uint16_t busBluetooth = 0x05;

// The steady clock keeps deadlines and report times unaffected by changes to the system time.
std::int64_t nowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint64_t nowMs() { return static_cast<std::uint64_t>(nowNs() / 1000000); }

bool writeEvent(int fd, const uhid_event& event) {
  return ::write(fd, &event, sizeof(event)) == static_cast<ssize_t>(sizeof(event));
}

std::string hidrawWithUniq(const std::string& uniq) {
  DIR* listing = opendir("/sys/class/hidraw");
  if (listing == nullptr) return "";
  std::string found;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, "hidraw", 6) != 0) continue;
    std::ifstream uevent(std::string("/sys/class/hidraw/") + entry->d_name + "/device/uevent");
    for (std::string line; std::getline(uevent, line);) {
      // The kernel puts the uniq string given at creation into the HID device's uevent, which ties
      // a hidraw node to this very device even when several share a name.
      if (line == "HID_UNIQ=" + uniq) found = std::string("/dev/") + entry->d_name;
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

UhidRemote::UhidRemote(const std::string& name, std::uint16_t productId) {
  static int serial = 0;
  // The process ID and serial keep devices apart, within this process and between running ones,
  // for example "herd-412-2".
  uniq_ = "herd-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return;

  uhid_event event;
  // Zeroing first also ends both strings below, as strncpy is given one byte less than each field
  // holds.
  std::memset(&event, 0, sizeof(event));
  event.type = UHID_CREATE2;
  std::strncpy(reinterpret_cast<char*>(event.u.create2.name), name.c_str(), sizeof(event.u.create2.name) - 1);
  std::strncpy(reinterpret_cast<char*>(event.u.create2.uniq), uniq_.c_str(), sizeof(event.u.create2.uniq) - 1);
  std::vector<std::uint8_t> descriptor = wiimoteReportDescriptor();
  event.u.create2.rd_size = static_cast<__u16>(descriptor.size());
  std::memcpy(event.u.create2.rd_data, descriptor.data(), descriptor.size());
  event.u.create2.bus = busBluetooth;
  event.u.create2.vendor = nintendoVendorId;
  event.u.create2.product = productId;
  if (!writeEvent(fd_, event)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Started last, when the descriptor is open and the device exists, since serve uses both at
  // once.
  thread_ = std::thread([this] { serve(); });
}

UhidRemote::~UhidRemote() { destroy(); }

std::string UhidRemote::driverOf(const std::string& hidrawPath) {
  // "/dev/hidraw3" leads to "/sys/class/hidraw/hidraw3/device/driver", a link whose last path part
  // is the driver's name. With no driver bound the link is missing and the result is empty.
  std::string link = "/sys/class/hidraw/" + hidrawPath.substr(hidrawPath.rfind('/') + 1) + "/device/driver";
  char target[PATH_MAX] = {};
  ssize_t length = ::readlink(link.c_str(), target, sizeof(target) - 1);
  if (length <= 0) return "";
  std::string full(target, static_cast<std::size_t>(length));
  return full.substr(full.rfind('/') + 1);
}

void UhidRemote::destroy() {
  stop_ = true;
  // The thread must end before the descriptor is closed, as it polls and reads it. A second call,
  // such as the destructor's, finds nothing to join and fd_ at -1.
  if (thread_.joinable()) thread_.join();
  if (fd_ < 0) return;
  uhid_event event;
  std::memset(&event, 0, sizeof(event));
  event.type = UHID_DESTROY;
  writeEvent(fd_, event);
  ::close(fd_);
  fd_ = -1;
}

std::string UhidRemote::waitForHidraw(int limitMs) const {
  std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(limitMs);
  for (;;) {
    std::string path = hidrawWithUniq(uniq_);
    // The node can show up in sysfs before its /dev entry exists or may be opened, so wait until
    // it can be read and written.
    if (!path.empty() && ::access(path.c_str(), R_OK | W_OK) == 0) return path;
    if (nowMs() >= deadline) return "";
    ::usleep(10000);
  }
}

bool UhidRemote::waitForQuiet(int quietMs, int limitMs) {
  std::size_t seen = sentReports().size();
  int quiet = 0;
  for (int waited = 0; waited < limitMs; waited += 10) {
    ::usleep(10000);
    std::size_t now = sentReports().size();
    // One new output report starts the count again: a quietMs of 100 needs ten unchanged looks in
    // a row.
    quiet = now == seen ? quiet + 10 : 0;
    seen = now;
    if (quiet >= quietMs) return true;
  }
  return false;
}

void UhidRemote::with(const std::function<void(SimWiimote&)>& action) {
  // Held for the whole action, so the action must not call another method that takes lock_.
  std::lock_guard<std::mutex> hold(lock_);
  action(model_);
}

std::vector<SentReport> UhidRemote::sentReports() {
  std::lock_guard<std::mutex> hold(lock_);
  // A copy, so the caller can go through it while the thread adds more.
  return sent_;
}

void UhidRemote::observeInputReports(std::function<void(const WiiReport&)> observer) {
  std::lock_guard<std::mutex> hold(lock_);
  observer_ = std::move(observer);
}

std::vector<SentReport> UhidRemote::misfitReports() {
  std::lock_guard<std::mutex> hold(lock_);
  return misfits_;
}

// Waits for the kernel's events until the next input report of the model is due.
void UhidRemote::serve() {
  while (!stop_) {
    int waitMs = 5;
    {
      std::lock_guard<std::mutex> hold(lock_);
      std::uint64_t now = nowMs();
      std::uint64_t due = 0;
      // A report due in 3 ms gives a wait of 3, an overdue one 0, and one due in 40 ms still 5, so
      // that stop_ and changes made through with() are noticed soon.
      if (opened_ && model_.nextInputTime(now, due)) waitMs = due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, 5));
    }
    pollfd waiting = {fd_, POLLIN, 0};
    if (::poll(&waiting, 1, waitMs) > 0 && (waiting.revents & POLLIN)) handleEvent();
    sendDueReports();
  }
}

void UhidRemote::handleEvent() {
  uhid_event event;
  if (::read(fd_, &event, sizeof(event)) <= 0) return;
  switch (event.type) {
    case UHID_OPEN:
      opened_ = true;
      break;
    case UHID_CLOSE:
      opened_ = false;
      break;
    case UHID_OUTPUT: {
      std::lock_guard<std::mutex> hold(lock_);
      const std::uint8_t* data = event.u.output.data;
      std::size_t size = event.u.output.size;
      if (size == 0) break;
      // Noted before the hook runs, so requests that the hook swallows are listed too.
      sent_.push_back(SentReport{data[0], size});
      if (size != wiimoteOutputLength(data[0])) misfits_.push_back(SentReport{data[0], size});
      if (outputHook_ && outputHook_(data, size)) break;
      model_.receiveOutputReport(data, size);
      break;
    }
    case UHID_GET_REPORT: {
      // The remote has no feature reports: refuse, so that nobody waits for one.
      uhid_event reply;
      std::memset(&reply, 0, sizeof(reply));
      reply.type = UHID_GET_REPORT_REPLY;
      // The kernel matches a reply to its waiting request by this id.
      reply.u.get_report_reply.id = event.u.get_report.id;
      reply.u.get_report_reply.err = EIO;
      writeEvent(fd_, reply);
      break;
    }
    // Refused in the same way; without a reply the caller would wait until the kernel's timeout.
    case UHID_SET_REPORT: {
      uhid_event reply;
      std::memset(&reply, 0, sizeof(reply));
      reply.type = UHID_SET_REPORT_REPLY;
      reply.u.set_report_reply.id = event.u.set_report.id;
      reply.u.set_report_reply.err = EIO;
      writeEvent(fd_, reply);
      break;
    }
    default:
      break;
  }
}

void UhidRemote::setOutputHook(OutputHook hook) {
  std::lock_guard<std::mutex> hold(lock_);
  outputHook_ = std::move(hook);
}

void UhidRemote::sendInputReport(const std::uint8_t* report, std::size_t length) {
  // Takes no lock, because the output hook and sendDueReports call it with lock_ already held.
  if (fd_ < 0 || length == 0) return;
  uhid_event event;
  std::memset(&event, 0, sizeof(event));
  event.type = UHID_INPUT2;
  event.u.input2.size = static_cast<__u16>(std::min(length, sizeof(event.u.input2.data)));
  std::memcpy(event.u.input2.data, report, event.u.input2.size);
  writeEvent(fd_, event);
}

// Input reports go out at the remote's length for their ID, like over Bluetooth.
void UhidRemote::sendDueReports() {
  if (!opened_) return;
  std::lock_guard<std::mutex> hold(lock_);
  // At most eight in a row, so that a model with a backlog cannot keep serve from the kernel's
  // events.
  for (int sent = 0; sent < 8; ++sent) {
    std::uint64_t now = nowMs();
    std::uint64_t due = 0;
    if (!model_.nextInputTime(now, due) || due > now) return;
    WiiReport report = model_.takeInputReport(now);
    std::size_t length = wiimoteInputLength(report[0]);
    // Taken before the write, as a reader may receive the report before the write returns.
    writeBeganNs_ = nowNs();
    // An ID with no known length goes out as the whole buffer.
    sendInputReport(report.data(), length == 0 ? report.size() : length);
    // Called after the write and under lock_, so the observer must not call back into methods that
    // lock.
    if (observer_) observer_(report);
  }
}
