// The rows of the benchmark table: one path, our median against its floor's median, and the
// goal. Each row is printed as one tab-separated line that bench/run gathers into the table.
#ifndef BENCH_NATIVE_RESULTTABLE_H
#define BENCH_NATIVE_RESULTTABLE_H

#include <string>

// How a row's goal is judged: by default the ratio must be at most goalRatio.
enum class GoalKind {
  RatioAtMost,
  RatioAtLeast,   // the ratio must be at least goalRatio (a share delivered)
  WithinMargin,   // ours must be at most the floor plus goalRatio, in the row's unit
};

struct ResultRow {
  std::string path;
  double ours;
  double floor;
  std::string unit;  // of ours and floor
  double goalRatio;  // the bound that meets the goal; negative: a row for information
  std::string goal;  // the goal as the table states it
  GoalKind kind = GoalKind::RatioAtMost;
};

// ROW <path> <ours> <floor> <unit> <ratio> <goal> <met|MISSED|->
void printRow(const ResultRow& row);

#endif
