// The device helper (PeerDevices) as a child process of a native reader: commands go to its
// standard input, replies come back one line each from its standard output. A command can
// be started so that its reply is awaited by a thread of its own while the reader goes on
// reading its device; done() tells when the reply is in.
#ifndef BENCH_PEERS_HELPERLINK_H
#define BENCH_PEERS_HELPERLINK_H

#include <atomic>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <thread>

class HelperLink {
 public:
  // Starts the helper and waits for its "ready".
  explicit HelperLink(const std::string& program);
  ~HelperLink();
  HelperLink(const HelperLink&) = delete;
  HelperLink& operator=(const HelperLink&) = delete;

  bool ready() const { return ready_; }
  std::string command(const std::string& line);  // the reply
  void start(const std::string& line);
  bool done() const { return done_; }
  std::string finish();  // waits for the started command's reply

 private:
  std::string readLine();

  pid_t pid_ = -1;
  std::FILE* commands_ = nullptr;
  std::FILE* replies_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> done_{false};
  std::string reply_;
  std::thread waiter_;
};

#endif
