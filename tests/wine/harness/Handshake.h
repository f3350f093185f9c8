// The harness and its driver script take turns through marker files in a shared directory:
// the harness creates "ready<N>" when it is polling for round N, the script creates
// "done<N>" when it has sent that round's X input, and the harness creates "received<N>"
// when it has finished taking that round's events. Other markers are named freely.
#ifndef TESTS_WINE_HARNESS_HANDSHAKE_H
#define TESTS_WINE_HARNESS_HANDSHAKE_H

#include <string>

class Handshake {
 public:
  explicit Handshake(const std::string& directory) : directory_(directory) {}

  bool signalReady(int round) const { return create("ready" + std::to_string(round)); }
  bool inputSent(int round) const { return exists("done" + std::to_string(round)); }
  bool signalReceived(int round) const { return create("received" + std::to_string(round)); }

  bool create(const std::string& marker) const;
  bool exists(const std::string& marker) const;

 private:
  std::string path(const std::string& marker) const { return directory_ + "\\" + marker; }

  std::string directory_;
};

#endif
