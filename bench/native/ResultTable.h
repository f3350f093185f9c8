// The rows of the benchmark table: one path, our median against its floor's median, and the
// goal. Each row is printed as one tab-separated line that bench/run gathers into the table.
#ifndef BENCH_NATIVE_RESULTTABLE_H
#define BENCH_NATIVE_RESULTTABLE_H

#include <string>

struct ResultRow {
  std::string path;
  double ours;
  double floor;
  std::string unit;  // of ours and floor
  double goalRatio;  // the largest ratio that meets the goal; negative: a row for information
  std::string goal;  // the goal as the table states it
};

// ROW <path> <ours> <floor> <unit> <ratio> <goal> <met|MISSED|->
void printRow(const ResultRow& row);

#endif
