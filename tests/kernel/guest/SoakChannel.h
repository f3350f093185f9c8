// The device helper's line channel to the soak's JVM: lines out on standard output, answers
// in on standard input, each awaited for a bounded time so that a JVM that hangs or died
// ends the soak instead of stalling it.
#ifndef TESTS_KERNEL_GUEST_SOAKCHANNEL_H
#define TESTS_KERNEL_GUEST_SOAKCHANNEL_H

#include <string>

class SoakChannel {
 public:
  void say(const std::string& line);
  // Sends request and waits for the answer line that starts with reply; returns the rest of
  // that line, or false when none came within limitMs (or standard input ended).
  bool ask(const std::string& request, const std::string& reply, std::string& rest, int limitMs = 120000);

 private:
  bool readLine(std::string& line, int limitMs);
  std::string pending_;
};

#endif
