#include "ResultTable.h"

#include <cstdio>

void printRow(const ResultRow& row) {
  double ratio = row.floor > 0 ? row.ours / row.floor : 0.0;
  std::printf("ROW\t%s\t%.4g\t%.4g\t%s\t%.2f\t%s\t%s\n", row.path.c_str(), row.ours, row.floor,
              row.unit.c_str(), ratio, row.goal.c_str(), row.goalRatio < 0 ? "-" : ratio <= row.goalRatio ? "met" : "MISSED");
  std::fflush(stdout);
}
