// Times of a benchmark run, each with a small code, kept in memory while the run goes and
// written afterwards to a file of little-endian pairs of 64-bit integers (time in ns, code):
// the producer's send times and a reader's arrival times, which PeerSummary matches.
#ifndef BENCH_PEERS_TIMELOG_H
#define BENCH_PEERS_TIMELOG_H

#include <cstdint>
#include <string>
#include <vector>

class TimeLog {
 public:
  explicit TimeLog(std::size_t expected) { entries_.reserve(expected * 2); }
  void add(std::int64_t timeNs, std::int64_t code) {
    entries_.push_back(timeNs);
    entries_.push_back(code);
  }
  std::size_t size() const { return entries_.size() / 2; }
  bool write(const std::string& path) const;

 private:
  std::vector<std::int64_t> entries_;
};

#endif
