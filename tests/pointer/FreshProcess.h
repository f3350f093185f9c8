// Checks of state that exists once per process (what holds when the library is loaded, what
// is bound once). The check runs in a new run of this test program that executes only the
// current test, so nothing an earlier test did is there. It returns an empty string when all
// is well, otherwise what went wrong, which the test then reports.
#ifndef TESTS_POINTER_FRESHPROCESS_H
#define TESTS_POINTER_FRESHPROCESS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

template <typename Check>
void expectInFreshProcess(Check check) {
  // A new run of this program, unless the environment names the style: under user-mode
  // emulation a program cannot execute itself again, and there CTest gives each test a process
  // of its own, so a forked child starts from the same fresh state.
  if (std::getenv("GTEST_DEATH_TEST_STYLE") == nullptr) GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string failures = check();
        if (!failures.empty()) std::fprintf(stderr, "%s\n", failures.c_str());
        std::fflush(stderr);
        std::_Exit(failures.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Collects failures as text inside such a check.
class FreshChecks {
 public:
  void expect(bool condition, const std::string& what) {
    if (!condition) failures_ += "failed: " + what + "\n";
  }
  const std::string& failures() const { return failures_; }

 private:
  std::string failures_;
};

#endif
