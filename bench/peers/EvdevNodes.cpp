/*
 * Finds event devices by listing their directory, opens one by its reported name, and empties a
 * descriptor's queue.
 */
#include "EvdevNodes.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

std::vector<std::string> eventNodes() {
  std::vector<std::string> nodes;
  if (DIR* listing = opendir("/dev/input")) {
    while (const dirent* entry = readdir(listing)) {
      if (std::strncmp(entry->d_name, "event", 5) == 0) nodes.push_back(std::string("/dev/input/") + entry->d_name);
    }
    closedir(listing);
  }
  return nodes;
}

int openEventNodeByName(const char* name) {
  for (const std::string& node : eventNodes()) {
    int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Zero filling and the byte held back from the ioctl keep the name terminated for strcmp.
    char found[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof(found) - 1), found) >= 0 && std::strcmp(found, name) == 0) return fd;
    close(fd);
  }
  return -1;
}

void drainEventNode(int fd) {
  input_event events[64];
  // Ends when a non-blocking descriptor runs empty; a blocking one would wait here.
  while (read(fd, events, sizeof(events)) > 0) {
  }
}
