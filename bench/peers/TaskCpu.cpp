#include "TaskCpu.h"

#include <dirent.h>

#include <fstream>
#include <string>

std::int64_t namedThreadCpuNs(const char* name) {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return 0;
  std::int64_t ns = 0;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::string directory = std::string("/proc/self/task/") + task->d_name;
    std::ifstream comm(directory + "/comm");
    std::string named;
    if (!std::getline(comm, named) || named != name) continue;
    // The first field of schedstat: the time on the CPU, in nanoseconds.
    std::ifstream schedstat(directory + "/schedstat");
    long long onCpu = 0;
    if (schedstat >> onCpu) ns = onCpu;
    break;
  }
  closedir(tasks);
  return ns;
}
