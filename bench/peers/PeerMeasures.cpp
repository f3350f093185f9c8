/*
 * Turns the text lines of the peer programs and the binary time logs beside them into figures per
 * group. read() goes through the lines once and sorts them by their first word into maps keyed by
 * group; for a run it also pairs the send times with the arrival times of its two logs, so the
 * latencies are ready before a figure is asked for. The figures are computed from these maps on
 * demand. They look a group up with at(), which throws for a group that was not read, so callers
 * ask the matching has method first.
 */
#include "PeerMeasures.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// One record of a time log, read as raw bytes: two 64-bit integers, the time first, 16 bytes
// without padding. The order of the fields must match the logs.
struct Stamp {
  std::int64_t timeNs, code;
};

// A file that cannot be opened gives an empty list, as for runs that write no logs; a cut-off last
// record is dropped, because read() fails on it.
std::vector<Stamp> readTimeLog(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<Stamp> stamps;
  Stamp stamp;
  while (file.read(reinterpret_cast<char*>(&stamp), sizeof(stamp))) stamps.push_back(stamp);
  return stamps;
}

// Each arrival belongs to the first send not yet matched, within the next `window`, that
// carried its code; a send that never arrived is skipped over. An arrival earlier than that
// send is left over from before the run (a reader's backlog) and is passed over. Where
// sends were skipped is told on standard error, to show how the losses fell.
std::vector<std::int64_t> matchLatencies(const std::vector<Stamp>& sent, const std::vector<Stamp>& arrived,
                                         std::size_t window, const std::string& run) {
  std::vector<std::int64_t> latencies;
  std::size_t next = 0;
  std::string gaps;
  for (const Stamp& arrival : arrived) {
    // With sends of codes 1, 2, 3 at 10, 20, 30 ns and a window of 3, an arrival of code 3 at 35
    // ns matches index 2: latency 5, gap "2 at 0", and the next search starts at index 3.
    for (std::size_t index = next; index < sent.size() && index < next + window; ++index) {
      if (sent[index].timeNs > arrival.timeNs) break;
      if (sent[index].code == arrival.code) {
        if (index > next) gaps += " " + std::to_string(index - next) + " at " + std::to_string(next);
        latencies.push_back(arrival.timeNs - sent[index].timeNs);
        next = index + 1;
        break;
      }
    }
  }
  if (next < sent.size() && !arrived.empty()) gaps += " " + std::to_string(sent.size() - next) + " at the end";
  if (!gaps.empty()) std::cerr << "peer_summary: " << run << ": sends not arrived:" << gaps << "\n";
  return latencies;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

void PeerMeasures::read(std::istream& lines, const std::string& firstDirectory) {
  std::string directory = firstDirectory;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, group;
    words >> kind >> group;
    if (kind == "PASS") {
      directory = group;
    } else if (kind == "RUN") {
      int round = 0;
      std::size_t window = 0;
      Run run = {};
      words >> round >> window >> run.sent >> run.delivered >> run.threadNs >> run.processNs >> run.divisor;
      // Taken before the optional wall time is tried, since failing to read that puts the stream
      // in its fail state too.
      bool complete = static_cast<bool>(words);
      if (!(words >> run.wallNs)) run.wallNs = 0;  // the remote's programs give no wall time
      std::string prefix = directory + "/" + group + "." + std::to_string(round) + ".";
      run.latenciesNs = matchLatencies(readTimeLog(prefix + "stamps"), readTimeLog(prefix + "arrivals"), window,
                                       prefix + "*");
      if (complete) runs_[group].push_back(run);
    } else if (kind == "PAIR") {
      PairRun pair = {};
      words >> pair.rate >> pair.sent >> pair.delivered[0] >> pair.delivered[1] >> pair.losses[0] >> pair.losses[1] >>
          pair.threadNs >> pair.processNs >> pair.wallNs;
      if (words) pairs_[group].push_back(pair);
    } else if (kind == "TIME") {
      double ns = 0;
      if (words >> ns) times_[group].push_back(ns / 1e6);
    } else if (kind == "COUNT") {
      // Summed over the passes.
      std::vector<std::int64_t>& count = counts_[group];
      std::size_t index = 0;
      for (std::int64_t value; words >> value; ++index) {
        if (index < count.size()) {
          count[index] += value;
        } else {
          count.push_back(value);
        }
      }
    }
  }
}

double PeerMeasures::threadCpuUs(const std::string& group) const {
  std::vector<double> perUnit;
  for (const Run& run : runs_.at(group)) perUnit.push_back(run.threadNs / 1e3 / std::max<std::int64_t>(run.divisor, 1));
  return median(perUnit);
}

double PeerMeasures::processCpuUs(const std::string& group) const {
  std::vector<double> perUnit;
  for (const Run& run : runs_.at(group)) perUnit.push_back(run.processNs / 1e3 / std::max<std::int64_t>(run.divisor, 1));
  return median(perUnit);
}

double PeerMeasures::processCpuBeyondRestUs(const std::string& group, double restUsPerSecond) const {
  std::vector<double> perUnit;
  for (const Run& run : runs_.at(group)) {
    // Microseconds per second times seconds: at 3000 us/s a run of 2 s is relieved of 6000 us. A
    // run without wall time is relieved of nothing.
    double restUs = restUsPerSecond * run.wallNs / 1e9;
    perUnit.push_back((run.processNs / 1e3 - restUs) / std::max<std::int64_t>(run.divisor, 1));
  }
  return median(perUnit);
}

double PeerMeasures::deliveredPercent(const std::string& group) const {
  std::int64_t sent = 0, delivered = 0;
  for (const Run& run : runs_.at(group)) {
    sent += run.sent;
    delivered += run.delivered;
  }
  return sent > 0 ? 100.0 * delivered / sent : 0.0;
}

std::int64_t PeerMeasures::sentPerRound(const std::string& group) const { return runs_.at(group).front().sent; }

std::vector<std::int64_t> PeerMeasures::latencyNs(const std::string& group) const {
  std::vector<std::int64_t> all;
  for (const Run& run : runs_.at(group)) all.insert(all.end(), run.latenciesNs.begin(), run.latenciesNs.end());
  std::sort(all.begin(), all.end());
  return all;
}

double PeerMeasures::latencyUs(const std::string& group, double quantile) const {
  std::vector<std::int64_t> all = latencyNs(group);
  if (all.empty()) return 0.0;
  // The clamp keeps a quantile of 1.0 inside the list. For 4 latencies 0.5 gives index 2, the
  // upper of the middle two, not their mean as in median().
  std::size_t index = std::min(all.size() - 1, static_cast<std::size_t>(quantile * static_cast<double>(all.size())));
  return all[index] / 1e3;
}

double PeerMeasures::timeMs(const std::string& group) const { return median(times_.at(group)); }
