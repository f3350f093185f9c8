// Inside the virtual machine: uhid devices with Nintendo's vendor ID and the given product
// IDs, each named by its product. Once the kernel has made their hidraw nodes, runs the check
// program with one argument per device, "<sysfs path of its hidraw node>=<product ID>", and
// exits with the check's status.
//   kernel_udev_guest CHECK PRODUCT_ID...   (product IDs in hexadecimal, e.g. 0306)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "UhidRemote.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CHECK PRODUCT_ID...\n", argv[0]);
    return 2;
  }
  std::vector<std::unique_ptr<UhidRemote>> devices;
  std::vector<std::string> arguments{argv[1]};
  for (int i = 2; i < argc; ++i) {
    auto product = static_cast<std::uint16_t>(std::strtoul(argv[i], nullptr, 16));
    devices.push_back(std::make_unique<UhidRemote>(std::string("Herd udev check ") + argv[i], product));
    std::string node = devices.back()->waitForHidraw(5000);
    if (node.empty()) {
      std::fprintf(stderr, "udev check: no hidraw node for product %s\n", argv[i]);
      return 1;
    }
    arguments.push_back("/sys/class/hidraw/" + node.substr(node.rfind('/') + 1) + "=" + argv[i]);
  }
  std::vector<char*> command;
  for (std::string& argument : arguments) command.push_back(argument.data());
  command.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    execv(command[0], command.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
