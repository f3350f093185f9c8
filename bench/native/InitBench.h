/*
 * The outcome of one measured init: simulated time, its floor, and real time.
 */
#ifndef BENCH_NATIVE_INITBENCH_H
#define BENCH_NATIVE_INITBENCH_H

struct InitMeasurement {
  bool connected;
  double simulatedMs;
  double floorMs;
  double wallMs;
  unsigned timedOutWaits;
};

InitMeasurement measureInit();

#endif
