// init against a remote whose every answer comes a round trip after its request, counted
// in the bus's simulated time against the three round trips the protocol needs (the status
// request that tells a remote from an empty slot, the calibration read and the extension
// probe read).
#include "InitBench.h"

#include <chrono>

#include "SimulatedRemote.h"

namespace {

constexpr std::uint64_t roundTripMs = 8;
constexpr int neededRoundTrips = 3;

}  // namespace

InitMeasurement measureInit() {
  SimWiimote& remote = freshRemote();
  remote.setRoundTripMs(roundTripMs);
  SimHidBus& bus = SimHidBus::instance();
  std::uint64_t startMs = bus.nowMs();
  auto wallStart = std::chrono::steady_clock::now();
  bool connected = initHandset();
  auto wallEnd = std::chrono::steady_clock::now();

  InitMeasurement result;
  result.connected = connected && remote.streaming() && remote.cameraReady();
  result.simulatedMs = static_cast<double>(bus.nowMs() - startMs);
  result.floorMs = static_cast<double>(neededRoundTrips * roundTripMs);
  result.wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart).count();
  result.timedOutWaits = bus.timedOutWaits();
  disconnectHandset();
  return result;
}
