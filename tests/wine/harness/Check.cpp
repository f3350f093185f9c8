/*
 * Keeps the tally in two counters that check() raises and finish() reads, so finish() has to come
 * after the last check. They are plain ints, so checks belong on one thread.
 */
#include "Check.h"

#include <cstdio>

namespace {

int checkCount = 0;
int failureCount = 0;

}  // namespace

void check(bool ok, const std::string& what) {
  ++checkCount;
  if (ok) return;
  ++failureCount;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

void checkText(const std::string& actual, const std::string& expected, const std::string& what) {
  check(actual == expected, what + ": got \"" + actual + "\", expected \"" + expected + "\"");
}

int finish(const char* harness) {
  std::printf("%s: %d checks, %d failed\n", harness, checkCount, failureCount);
  std::fflush(stdout);
  return failureCount == 0 ? 0 : 1;
}
