// The native half of the benchmark table: the ingest paths against their floors (Google
// Benchmark, median of several repetitions), init in simulated time, and the delay of the
// polling getter. Prints one ROW line per table row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "InitBench.h"
#include "PollLatencyBench.h"
#include "ResultTable.h"

namespace {

// Keeps the median of each benchmark, in nanoseconds.
class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      double perIteration = run.GetAdjustedRealTime();
      medians[run.run_name.function_name] = perIteration * nanosecondsPer(run.time_unit);
    }
  }
  std::map<std::string, double> medians;

 private:
  static double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
};

// Over the simulators the platform calls carry the simulators' bookkeeping, which a real
// platform does not have, so the judged row puts the floor in their place: the library's own
// work, measured without the simulator's calls, plus one copy and one lock.
void ingestRows(std::map<std::string, double>& medians, const std::string& name, const std::string& path) {
  double whole = medians[name];
  double ownWork = medians[name + "OwnWork"];
  double floor = medians[name + "Floor"];
  std::fprintf(stderr, "%s: %.1f ns over the simulator, own work %.1f ns, floor %.1f ns\n", name.c_str(), whole,
               ownWork, floor);
  printRow({"ingest: " + path + ", over the simulator", whole, floor, "ns", -1.0, "(simulator's calls included)"});
  printRow({"ingest: " + path + ", own work + floor", ownWork + floor, floor, "ns", 3.0,
            "<= 3x one copy + one lock"});
}

void benchmarkRows(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=7";
  char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  char minTime[] = "--benchmark_min_time=0.1";
  args.insert(args.begin() + 1, {repetitions, aggregatesOnly, minTime});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  ingestRows(collector.medians, "inputReport", "one input report (read, dispatch, decode)");
  ingestRows(collector.medians, "rawInputPacket", "one raw-input packet (read, translate, queue)");
}

void initRow() {
  InitMeasurement init = measureInit();
  if (!init.connected) std::fprintf(stderr, "init did not connect to the simulated remote\n");
  std::fprintf(stderr, "init: %.0f ms simulated, %.3f ms real, %u waits timed out\n", init.simulatedMs, init.wallMs,
               init.timedOutWaits);
  printRow({"init at an 8 ms round trip (simulated time)", init.simulatedMs, init.floorMs, "ms",
            init.connected && init.timedOutWaits == 0 ? 1.25 : 0.0, "<= 1.25x the 3 round trips needed, no time-out"});
}

void pollLatencyRow() {
  LatencyMeasurement latency = measurePollLatency(2000);
  if (!latency.connected) std::fprintf(stderr, "the polling getter did not connect to the simulated remote\n");
  std::fprintf(stderr, "x at 100 Hz: delay median %.0f ns, max %.0f ns; bare read median %.0f ns, max %.0f ns\n",
               latency.medianNs, latency.maxNs, latency.floorMedianNs, latency.floorMaxNs);
  // The goal is absolute: every delay well under a millisecond.
  bool met = latency.connected && latency.maxNs < 1e6;
  printRow({"x() at 100 Hz: report arrival to return", latency.medianNs, latency.floorMedianNs, "ns",
            met ? 1e9 : 0.0, "< 1 ms (max " + std::to_string(static_cast<long>(latency.maxNs)) + " ns)"});
}

}  // namespace

int main(int argc, char** argv) {
  benchmarkRows(argc, argv);
  initRow();
  pollLatencyRow();
  return 0;
}
