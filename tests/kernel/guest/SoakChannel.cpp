/*
 * Writes lines to standard output and waits, within a time limit, for a matching answer on
 * standard input. A question goes out first, then lines are taken until one has the wanted prefix.
 * Bytes read beyond a line stay in pending_ for the next wait.
 */
#include "SoakChannel.h"

#include <chrono>
#include <iostream>
#include <poll.h>
#include <unistd.h>

void SoakChannel::say(const std::string& line) { std::cout << line << std::endl; }

bool SoakChannel::ask(const std::string& request, const std::string& reply, std::string& rest, int limitMs) {
  say(request);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    // Worked out again for each line, so skipped lines use up the same limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    std::string line;
    if (left.count() <= 0 || !readLine(line, static_cast<int>(left.count()))) return false;
    if (line.compare(0, reply.size(), reply) != 0) continue;
    // Skips one separator: "paused 7" asked for as "paused" gives "7".
    rest = line.size() > reply.size() ? line.substr(reply.size() + 1) : "";
    return true;
  }
}

bool SoakChannel::readLine(std::string& line, int limitMs) {
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    pollfd waiting = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&waiting, 1, limitMs) <= 0) return false;
    char chunk[256];
    ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(got));
  }
}
