// Devices for the Java test inside the virtual machine: a virtual Wii Remote (uhid) with A
// and Home held and the X axis at +1 g, and a virtual mouse (uinput). It prints "ready",
// then answers one command per line on standard input:
//   move          the mouse moves 7 along X            -> "moved"
//   unplug-mouse  the mouse goes away                   -> "unplugged"
//   quit          everything goes away, the program ends
// With --soak SEED SECONDS it runs the soak's random script instead (SoakScript.h).
#include <cstdlib>
#include <iostream>
#include <linux/input.h>
#include <string>
#include <unistd.h>

#include "SoakScript.h"
#include "UhidRemote.h"
#include "UinputDevice.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--soak") {
    return runSoak(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), std::atoi(argv[3]));
  }
  UhidRemote remote("Nintendo RVL-CNT-01");
  remote.with([](SimWiimote& model) {
    model.setButtons(WiiButtonA | WiiButtonHome);
    model.setAccel(0x9A, 0x80, 0x80);
  });
  UinputDevice mouse(UinputKind::RelativeMouse, "Herd Java Mouse");
  // A kernel driver bound to the remote (hid-wiimote) sets it up first; the handset's
  // set-up in the middle of that would race it for the reporting mode.
  if (!remote.created() || remote.waitForHidraw(5000).empty() || !mouse.ready()) {
    std::cout << "failed" << std::endl;
    return 1;
  }
  for (int waited = 0; waited < 1000 && remote.sentReports().empty(); waited += 10) usleep(10000);
  if (!remote.waitForQuiet()) {
    std::cout << "failed" << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  for (std::string command; std::getline(std::cin, command);) {
    if (command == "move") {
      mouse.send({{EV_REL, REL_X, 7}});
      std::cout << "moved" << std::endl;
    } else if (command == "unplug-mouse") {
      mouse.destroy();
      std::cout << "unplugged" << std::endl;
    } else if (command == "quit") {
      break;
    } else {
      std::cout << "unknown" << std::endl;
    }
  }
  return 0;
}
