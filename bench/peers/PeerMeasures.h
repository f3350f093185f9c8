// What the peer programs measured, read from their lines (RUN, TIME, COUNT; see ReaderRun.h)
// and from the time logs of their runs, and the figures the table is made of: medians over
// rounds, shares delivered and latency quantiles over all rounds of a group.
#ifndef BENCH_PEERS_PEERMEASURES_H
#define BENCH_PEERS_PEERMEASURES_H

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

// A run of two mice (PAIR lines): what the reader took of each mouse, and its cost.
struct PairRun {
  std::int64_t rate, sent, delivered[2], losses[2], threadNs, processNs, wallNs;
};

class PeerMeasures {
 public:
  // The time logs of the runs are in directory, or in DIR from a line "PASS DIR" on. Lines
  // of any other kind are passed over.
  void read(std::istream& lines, const std::string& directory);

  bool hasRuns(const std::string& group) const { return runs_.count(group) != 0; }
  bool hasTimes(const std::string& group) const { return times_.count(group) != 0; }
  bool hasCounts(const std::string& group) const { return counts_.count(group) != 0; }
  bool hasPairs(const std::string& group) const { return pairs_.count(group) != 0; }

  // Median over the rounds of the CPU time per unit (event or report), in µs.
  double threadCpuUs(const std::string& group) const;
  double processCpuUs(const std::string& group) const;
  // The same less what a JVM at rest (restUsPerSecond) spends in the run's wall time.
  double processCpuBeyondRestUs(const std::string& group, double restUsPerSecond) const;
  // Delivered of sent over all rounds, in percent.
  double deliveredPercent(const std::string& group) const;
  // A quantile (0.5, 0.99) of the latency from send to arrival over all rounds, in µs.
  double latencyUs(const std::string& group, double quantile) const;
  std::size_t latencyCount(const std::string& group) const { return latencyNs(group).size(); }
  std::int64_t sentPerRound(const std::string& group) const;
  // Median of the TIME lines of a group, in ms.
  double timeMs(const std::string& group) const;
  // COUNT: presses, releases, wheel steps delivered, then the same sent, over all passes.
  const std::vector<std::int64_t>& counts(const std::string& group) const { return counts_.at(group); }
  const std::vector<PairRun>& pairs(const std::string& group) const { return pairs_.at(group); }

 private:
  struct Run {
    std::int64_t sent, delivered, threadNs, processNs, divisor, wallNs;
    std::vector<std::int64_t> latenciesNs;
  };

  std::vector<std::int64_t> latencyNs(const std::string& group) const;

  std::map<std::string, std::vector<Run>> runs_;
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, std::vector<std::int64_t>> counts_;
  std::map<std::string, std::vector<PairRun>> pairs_;
};

#endif
