#ifndef BENCH_NATIVE_POLLLATENCYBENCH_H
#define BENCH_NATIVE_POLLLATENCYBENCH_H

struct LatencyMeasurement {
  bool connected;
  double medianNs;
  double maxNs;
  double floorMedianNs;
  double floorMaxNs;
};

// Delay from a report's arrival to the return of the getter x, over `calls` calls made at
// random moments while the remote streams at 100 Hz.
LatencyMeasurement measurePollLatency(int calls);

#endif
