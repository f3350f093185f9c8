// The polling getter x while the remote streams at 100 Hz, called at random moments of the
// stream as a frame loop would. A call's delay is the simulated time from the arrival of
// the report it waited for to its return (0 unless it waited out the 50 ms time-out) plus
// the real time the whole call took, which bounds what it spent after the arrival. The
// floor is the bare link read of the same report.
#include "PollLatencyBench.h"

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "HandsetDevice.h"
#include "SimulatedRemote.h"

extern "C" jfloat Java_gesture_Handset_x(JNIEnv*, jclass);

namespace {

struct Delays {
  double median;
  double max;
};

Delays delaysOf(int calls, const std::function<void()>& poll) {
  SimHidBus& bus = SimHidBus::instance();
  SimWiimote& remote = bus.remote();
  std::mt19937 random(7);
  std::vector<double> delays;
  delays.reserve(static_cast<std::size_t>(calls));
  for (int i = 0; i < calls; ++i) {
    bus.advanceMs(random() % SimWiimote::streamIntervalMs);
    std::uint64_t arrivalMs = 0;
    if (!remote.nextInputTime(bus.nowMs(), arrivalMs)) arrivalMs = bus.nowMs();
    auto start = std::chrono::steady_clock::now();
    poll();
    auto end = std::chrono::steady_clock::now();
    double lateNs = static_cast<double>(bus.nowMs() - arrivalMs) * 1e6;
    delays.push_back(lateNs + std::chrono::duration<double, std::nano>(end - start).count());
  }
  std::sort(delays.begin(), delays.end());
  return Delays{delays[delays.size() / 2], delays.back()};
}

}  // namespace

LatencyMeasurement measurePollLatency(int calls) {
  LatencyMeasurement result = {};
  SimWiimote& remote = freshRemote();
  result.connected = initHandset() && remote.continuous();
  if (!result.connected) {
    disconnectHandset();
    return result;
  }

  Delays ours = delaysOf(calls, [] { Java_gesture_Handset_x(nullptr, nullptr); });

  HidLink link;
  result.connected = link.open(wiimoteProductIds, wiimoteProductIdCount, wiimoteVendorId, 0);
  std::uint8_t report[reportSize];
  Delays floor = delaysOf(calls, [&] { link.read(report, reportSize, reportTimeoutMs); });
  link.close();
  disconnectHandset();

  result.medianNs = ours.median;
  result.maxNs = ours.max;
  result.floorMedianNs = floor.median;
  result.floorMaxNs = floor.max;
  return result;
}
