/*
 * Prints a benchmark row as one tab-separated line, with its verdict worked out from the goal
 * kind.
 */
#include "ResultTable.h"

#include <cstdio>

namespace {

bool goalMet(const ResultRow& row, double ratio) {
  switch (row.kind) {
    case GoalKind::RatioAtLeast:
      return ratio >= row.goalRatio;
    case GoalKind::WithinMargin:
      // Compares in the row's unit, not by ratio: ours 12 against floor 10 passes with goalRatio
      // 2, fails with 1.
      return row.ours <= row.floor + row.goalRatio;
    case GoalKind::RatioAtMost:
      break;
  }
  return ratio <= row.goalRatio;
}

}  // namespace

void printRow(const ResultRow& row) {
  double ratio = row.floor > 0 ? row.ours / row.floor : 0.0;
  std::printf("ROW\t%s\t%.4g\t%.4g\t%s\t%.2f\t%s\t%s\n", row.path.c_str(), row.ours, row.floor,
              row.unit.c_str(), ratio, row.goal.c_str(), row.goalRatio < 0 ? "-" : goalMet(row, ratio) ? "met" : "MISSED");
  std::fflush(stdout);
}
