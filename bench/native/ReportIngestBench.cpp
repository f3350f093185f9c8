// One input report read, dispatched and decoded over the simulated bus, against its floor.
#include <benchmark/benchmark.h>

#include "HandsetDevice.h"
#include "IngestFloor.h"
#include "SimulatedRemote.h"

namespace {

// The remote streams report 0x33 (buttons, acceleration, infrared).
void inputReport(benchmark::State& state) {
  freshRemote();
  static HandsetDevice device;
  if (!device.connect(0) || !device.startReporting()) {
    state.SkipWithError("the simulated remote did not connect");
    return;
  }
  for (auto _ : state) {
    device.pollReport();
    benchmark::DoNotOptimize(device.irDots);
  }
  device.disconnect();
}

// The library's own work in inputReport, without the simulator: with the link closed the
// read returns at once and the last report is dispatched and decoded again.
void inputReportOwnWork(benchmark::State& state) {
  freshRemote();
  static HandsetDevice device;
  if (!device.connect(0) || !device.startReporting() || !device.pollReport()) {
    state.SkipWithError("the simulated remote did not connect");
    return;
  }
  device.disconnect();
  for (auto _ : state) {
    device.pollReport();
    benchmark::DoNotOptimize(device.irDots);
  }
}

void inputReportFloor(benchmark::State& state) { copyAndLock(state, reportSize); }

}  // namespace

BENCHMARK(inputReport);
BENCHMARK(inputReportOwnWork);
BENCHMARK(inputReportFloor);
