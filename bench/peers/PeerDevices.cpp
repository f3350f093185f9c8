// The devices of the peer benchmarks inside the virtual machine, and their paced producer: a
// uinput mouse ("Herd Peer Mouse") and a uhid Wii Remote held at +1 g along X. Prints "ready",
// then answers one command per line on standard input; each reply is one line:
//   motion N RATE FILE      N frames of one X motion each, paced at RATE frames/s; the
//                           values cycle through 1..100; the time of each write goes to FILE
//                           -> "sent N"
//   plug-mouse2             a second uinput mouse, "Herd Peer Mouse 2" -> "plugged"
//   pair N RATE             N frames of one X motion each to both mice, one to each per tick,
//                           paced at RATE ticks/s; the values cycle through 1..100
//                           -> "sent N NS", with the wall time the sending took
//   clicks ROUNDS RATE      ROUNDS rounds of left, right and middle press and release and a
//                           wheel step up and down, one frame each, paced at RATE frames/s
//                           -> "sent ROUNDS"
//   flips N INTERVAL FILE   N changes of the remote's X acceleration between +2 g and +1 g,
//                           one each INTERVAL ms; the time the first report carrying each
//                           change went to the kernel goes to FILE -> "sent N REPORTS", with
//                           the number of input reports the remote sent meanwhile
//   hold MS                 nothing for MS ms -> "held REPORTS", with the number of input
//                           reports the remote sent meanwhile
//   plug-numbered N         N - 1 more remotes beside the first, and every data report of
//                           all N numbered in its X byte (SimWiimote::numberDataReports)
//                           -> "plugged N"
//   unplug-remote           -> "unplugged"
//   plug-remote             -> "plugged NS", the CLOCK_MONOTONIC time just before creation
//   quit                    everything goes away, the program ends
// Times are CLOCK_MONOTONIC in ns; a TimeLog file holds (time, code) pairs.
#include <algorithm>
#include <iostream>
#include <linux/input.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "PeerClock.h"
#include "RemoteFlips.h"
#include "TimeLog.h"
#include "UhidRemote.h"
#include "UinputDevice.h"

namespace {

constexpr int motionValues = 100;

// The remote and what the flips need to know of the reports it sends.
class PacedRemote {
 public:
  bool plug() {
    remote_ = std::make_unique<UhidRemote>("Nintendo RVL-CNT-01");
    remote_->with([](SimWiimote& model) { model.setAccel(flipOneG, 0x80, 0x80); });
    remote_->observeInputReports([this](const WiiReport& report) { noticeReport(report); });
    return remote_->created() && !remote_->waitForHidraw(5000).empty();
  }
  void unplug() { remote_.reset(); }

  // Numbers the first remote's data reports and plugs more numbered ones beside it, so that a
  // reader of several can count what it missed.
  bool plugNumbered(int total) {
    remote_->with([](SimWiimote& model) { model.numberDataReports(true); });
    while (static_cast<int>(more_.size()) + 1 < total) {
      more_.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01"));
      more_.back()->with([](SimWiimote& model) { model.numberDataReports(true); });
      if (!more_.back()->created() || more_.back()->waitForHidraw(5000).empty()) return false;
    }
    return true;
  }

  std::int64_t hold(int ms) {
    std::int64_t before = sentSoFar();
    sleepUntilNs(nowNs() + static_cast<std::int64_t>(ms) * 1000000);
    return sentSoFar() - before;
  }

  std::int64_t flip(int count, int intervalMs, const std::string& path) {
    TimeLog sent(static_cast<std::size_t>(count));
    remote_->with([this, &sent](SimWiimote&) {
      log_ = &sent;
      reports_ = 0;
    });
    std::int64_t start = nowNs();
    for (int index = 0; index < count; ++index) {
      sleepUntilNs(start + static_cast<std::int64_t>(index + 1) * intervalMs * 1000000);
      // Flip k carries code k % 2 + 1: 1 for +2 g, 2 for +1 g (the value before the first).
      remote_->with([index](SimWiimote& model) { model.setAccel(index % 2 == 0 ? flipTwoG : flipOneG, 0x80, 0x80); });
    }
    sleepUntilNs(nowNs() + static_cast<std::int64_t>(intervalMs) * 1000000);
    remote_->with([this](SimWiimote&) { log_ = nullptr; });
    sent.write(path);
    return reports_;
  }

 private:
  // On the remote's thread, under the model's lock.
  void noticeReport(const WiiReport& report) {
    ++sent_;
    if (log_ == nullptr) return;
    ++reports_;
    bool carriesAcceleration = report[0] == 0x31 || report[0] == 0x33 || report[0] == 0x35 || report[0] == 0x37;
    if (!carriesAcceleration) return;
    if (report[3] != lastX_) {
      lastX_ = report[3];
      // From before the write, as the mice's sends: a reader woken by it may run before the
      // write returns, and this thread after it.
      log_->add(remote_->reportWriteBeganNs(), lastX_ == flipTwoG ? 1 : 2);
    }
  }

  std::int64_t sentSoFar() {
    std::int64_t sent = 0;
    remote_->with([this, &sent](SimWiimote&) { sent = sent_; });
    return sent;
  }

  std::unique_ptr<UhidRemote> remote_;
  std::vector<std::unique_ptr<UhidRemote>> more_;
  std::int64_t sent_ = 0;
  TimeLog* log_ = nullptr;
  std::int64_t reports_ = 0;
  std::uint8_t lastX_ = flipOneG;
};

// The times of frames at a steady rate. After a stall (the emulated machine's host thread
// busy elsewhere) it makes up for at most 1 ms, so that the rate never turns into a burst
// that would overflow the kernel's buffer of a reader that stalled as well.
class Pace {
 public:
  explicit Pace(int rate) : intervalNs_(1000000000 / rate), dueNs_(nowNs()) {}
  void awaitNext() {
    sleepUntilNs(dueNs_);
    dueNs_ = std::max(dueNs_ + intervalNs_, nowNs() - catchUpNs);
  }

 private:
  static constexpr std::int64_t catchUpNs = 1000000;
  std::int64_t intervalNs_;
  std::int64_t dueNs_;
};

void sendMotion(UinputDevice& mouse, int count, int rate, const std::string& path) {
  TimeLog sent(static_cast<std::size_t>(count));
  Pace pace(rate);
  for (int index = 0; index < count; ++index) {
    pace.awaitNext();
    int value = index % motionValues + 1;
    sent.add(nowNs(), value);
    mouse.send({{EV_REL, REL_X, value}});
  }
  sent.write(path);
}

// Both mice move at the same pace: the rate of each is the rate asked for.
std::int64_t sendPair(UinputDevice& first, UinputDevice& second, int count, int rate) {
  Pace pace(rate);
  std::int64_t start = nowNs();
  for (int index = 0; index < count; ++index) {
    pace.awaitNext();
    int value = index % motionValues + 1;
    first.send({{EV_REL, REL_X, value}});
    second.send({{EV_REL, REL_X, value}});
  }
  return nowNs() - start;
}

void sendClicks(UinputDevice& mouse, int rounds, int rate) {
  const InputChange frames[] = {
      {EV_KEY, BTN_LEFT, 1}, {EV_KEY, BTN_LEFT, 0}, {EV_KEY, BTN_RIGHT, 1}, {EV_KEY, BTN_RIGHT, 0},
      {EV_KEY, BTN_MIDDLE, 1}, {EV_KEY, BTN_MIDDLE, 0}, {EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL, -1}};
  Pace pace(rate);
  for (int round = 0; round < rounds; ++round) {
    for (const InputChange& frame : frames) {
      pace.awaitNext();
      mouse.send({frame});
    }
  }
}

}  // namespace

int main() {
  // hid-generic binds the remote (the script sets ignore_special_drivers): no kernel driver
  // sets it up, so it is quiet once its hidraw node exists.
  PacedRemote remote;
  UinputDevice mouse(UinputKind::RelativeMouse, "Herd Peer Mouse");
  if (!remote.plug() || !mouse.ready()) {
    std::cout << "failed" << std::endl;
    return 1;
  }
  std::unique_ptr<UinputDevice> second;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command, path;
    int count = 0, pace = 0;
    words >> command >> count >> pace >> path;
    if (command == "motion" && count > 0 && pace > 0) {
      sendMotion(mouse, count, pace, path);
      std::cout << "sent " << count << std::endl;
    } else if (command == "plug-mouse2") {
      if (!second) second = std::make_unique<UinputDevice>(UinputKind::RelativeMouse, "Herd Peer Mouse 2");
      std::cout << (second->ready() ? "plugged" : "failed") << std::endl;
    } else if (command == "pair" && count > 0 && pace > 0 && second && second->ready()) {
      std::int64_t took = sendPair(mouse, *second, count, pace);
      std::cout << "sent " << count << " " << took << std::endl;
    } else if (command == "clicks" && count > 0 && pace > 0) {
      sendClicks(mouse, count, pace);
      std::cout << "sent " << count << std::endl;
    } else if (command == "flips" && count > 0 && pace > 0) {
      std::int64_t reports = remote.flip(count, pace, path);
      std::cout << "sent " << count << " " << reports << std::endl;
    } else if (command == "hold" && count > 0) {
      std::cout << "held " << remote.hold(count) << std::endl;
    } else if (command == "plug-numbered" && count > 0) {
      std::cout << (remote.plugNumbered(count) ? "plugged " + std::to_string(count) : std::string("failed")) << std::endl;
    } else if (command == "unplug-remote") {
      remote.unplug();
      std::cout << "unplugged" << std::endl;
    } else if (command == "plug-remote") {
      std::int64_t at = nowNs();
      std::cout << (remote.plug() ? "plugged " + std::to_string(at) : std::string("failed")) << std::endl;
    } else if (command == "quit") {
      break;
    } else {
      std::cout << "unknown" << std::endl;
    }
  }
  return 0;
}
