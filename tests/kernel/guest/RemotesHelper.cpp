// Wii Remotes on uhid for KernelRemotesTest, made, driven and removed on command while a JVM
// reads them through libherdinput. It prints "ready", then answers one command per line:
//   plug N             remote N appears; once its hidraw node is there and a kernel driver
//                      bound to it is done with its set-up                  -> "plugged PATH"
//   unplug N           remote N goes away                                   -> "unplugged"
//   buttons N BITS     the buttons held, as the report's two bytes (hex)    -> "done"
//   number N           each data report's X byte becomes its number         -> "done"
//   dot N I X Y SIZE   infrared dot I seen at X, Y                          -> "done"
//   nunchuk N on|off   a Nunchuk plugged into its port, or pulled out       -> "done"
//   state N            what the host made of it: "mode 0xMM rumble R leds L"
//   camera N           whether its camera is set up: "camera on" or "camera off"
//   quit
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "UhidRemote.h"

namespace {

std::string describe(UhidRemote& remote) {
  char text[64];
  remote.with([&text](SimWiimote& model) {
    std::snprintf(text, sizeof(text), "mode 0x%02X rumble %d leds %d", model.dataReportId(), model.rumble() ? 1 : 0,
                  model.leds());
  });
  return text;
}

}  // namespace

int main() {
  std::map<int, std::unique_ptr<UhidRemote>> remotes;
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    int number = -1;
    words >> command >> number;
    auto found = remotes.find(number);
    UhidRemote* remote = found != remotes.end() ? found->second.get() : nullptr;
    if (command == "plug") {
      auto made = std::make_unique<UhidRemote>("Nintendo RVL-CNT-01");
      std::string path = made->created() ? made->waitForHidraw(5000) : "";
      // A kernel driver bound to the remote (hid-wiimote) sets it up first.
      bool settled = !path.empty() && made->waitForQuiet();
      remotes[number] = std::move(made);
      std::cout << (settled ? "plugged " + path : "failed") << std::endl;
    } else if (command == "unplug" && remote != nullptr) {
      remote->destroy();
      std::cout << "unplugged" << std::endl;
    } else if (command == "buttons" && remote != nullptr) {
      unsigned bits = 0;
      words >> std::hex >> bits;
      remote->with([bits](SimWiimote& model) { model.setButtons(static_cast<std::uint16_t>(bits)); });
      std::cout << "done" << std::endl;
    } else if (command == "number" && remote != nullptr) {
      remote->with([](SimWiimote& model) { model.numberDataReports(true); });
      std::cout << "done" << std::endl;
    } else if (command == "dot" && remote != nullptr) {
      int index = 0, x = 0, y = 0, size = 0;
      words >> index >> x >> y >> size;
      remote->with([=](SimWiimote& model) {
        model.setDot(index, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                     static_cast<std::uint8_t>(size));
      });
      std::cout << "done" << std::endl;
    } else if (command == "nunchuk" && remote != nullptr) {
      std::string how;
      words >> how;
      remote->with([&how](SimWiimote& model) {
        if (how == "on") {
          model.plugExtension();
        } else {
          model.unplugExtension();
        }
      });
      std::cout << "done" << std::endl;
    } else if (command == "camera" && remote != nullptr) {
      bool ready = false;
      remote->with([&ready](SimWiimote& model) { ready = model.cameraReady(); });
      std::cout << (ready ? "camera on" : "camera off") << std::endl;
    } else if (command == "state" && remote != nullptr) {
      std::cout << describe(*remote) << std::endl;
    } else if (command == "quit") {
      break;
    } else {
      std::cout << "unknown" << std::endl;
    }
  }
  return 0;
}
