// The harness and its driver script take turns through marker files in a shared directory:
// the harness creates "ready<N>" when it is polling for round N, the script creates
// "done<N>" when it has sent that round's X input.
#ifndef TESTS_WINE_HARNESS_HANDSHAKE_H
#define TESTS_WINE_HARNESS_HANDSHAKE_H

#include <string>

class Handshake {
 public:
  explicit Handshake(const std::string& directory) : directory_(directory) {}

  bool signalReady(int round) const;
  bool inputSent(int round) const;

 private:
  std::string marker(const char* name, int round) const;

  std::string directory_;
};

#endif
