// SDL2 as the peer of the remote rows, through its HIDAPI Wii Remote driver: the time from
// SDL_Init, and from plugging the remote in while SDL runs, to the first correct
// accelerometer value, and its sensor updates while the remote streams. SDL's first sensor
// updates of a remote are zeros, before it has read any acceleration: they are passed over,
// as is any value not within 20% of 1 g (SDL reads no calibration of the remote; it converts
// with a fixed scale). Idles 1 ms when no event is queued.
//   peer_sdl HELPER DIR SETUP_ROUNDS FLIPS
// Prints TIME setup.sdl, TIME setup.sdl_plug and RUN reports.sdl lines for PeerSummary.
#include <SDL2/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HelperLink.h"
#include "ReaderRun.h"
#include "RemoteFlips.h"
#include "TimeLog.h"

namespace {

constexpr std::int64_t setUpLimitNs = 20000000000;

// The remote's game controller once SDL has opened it, with its accelerometer on.
class SdlRemote {
 public:
  ~SdlRemote() { close(); }
  void close() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }

  // Handles one queued event; false when none was queued. accelerationG is set to the
  // acceleration's magnitude in g when the event was an accelerometer update.
  bool handleEvent(double& accelerationG) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return false;
    if (event.type == SDL_CONTROLLERDEVICEADDED && controller_ == nullptr) {
      controller_ = SDL_GameControllerOpen(event.cdevice.which);
      if (controller_ != nullptr) SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE);
    } else if (event.type == SDL_CONTROLLERSENSORUPDATE && event.csensor.sensor == SDL_SENSOR_ACCEL) {
      const float* data = event.csensor.data;
      accelerationG = std::sqrt(data[0] * data[0] + data[1] * data[1] + data[2] * data[2]) / SDL_STANDARD_GRAVITY;
    }
    return true;
  }

  // Handles events until the first correct value (about 1 g); its time, or -1.
  std::int64_t awaitCorrectValue(std::int64_t since) {
    while (nowNs() - since < setUpLimitNs) {
      double g = -1;
      if (!handleEvent(g)) {
        idleSleep();
      } else if (g > 0.8 && g < 1.2) {
        return nowNs();
      }
    }
    return -1;
  }

 private:
  SDL_GameController* controller_ = nullptr;
};

bool initSdl() { return SDL_Init(SDL_INIT_GAMECONTROLLER) == 0; }

void printTime(const char* name, std::int64_t ns) { std::printf("TIME %s %lld\n", name, static_cast<long long>(ns)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: peer_sdl HELPER DIR SETUP_ROUNDS FLIPS\n");
    return 2;
  }
  std::string directory = argv[2];
  int rounds = std::atoi(argv[3]), flips = std::atoi(argv[4]);
  // SDL's Wii Remote driver is off by default; the machine has no udev daemon to tell SDL of
  // devices.
  setenv("SDL_JOYSTICK_HIDAPI", "1", 1);
  setenv("SDL_JOYSTICK_HIDAPI_WII", "1", 1);
  setenv("SDL_HIDAPI_JOYSTICK_DISABLE_UDEV", "1", 1);
  HelperLink helper(argv[1]);
  if (!helper.ready()) return 1;

  for (int round = 0; round < rounds; ++round) {
    std::int64_t start = nowNs();
    SdlRemote remote;
    std::int64_t correct = initSdl() ? remote.awaitCorrectValue(start) : -1;
    remote.close();
    SDL_Quit();
    if (correct < 0) {
      std::fprintf(stderr, "peer_sdl: no correct value after SDL_Init: %s\n", SDL_GetError());
      return 1;
    }
    printTime("setup.sdl", correct - start);
  }

  // Plugged in while SDL runs; then the remote streams on to SDL's sensor updates.
  helper.command("unplug-remote");
  SdlRemote remote;
  if (!initSdl()) return 1;
  double ignored = 0;
  for (std::int64_t settle = nowNs(); nowNs() - settle < 1000000000;) {
    if (!remote.handleEvent(ignored)) idleSleep();
  }
  helper.start("plug-remote");
  while (!helper.done()) {
    if (!remote.handleEvent(ignored)) idleSleep();
  }
  std::string plugged = helper.finish();
  std::int64_t pluggedAt = std::atoll(plugged.c_str() + plugged.find(' ') + 1);
  std::int64_t correct = remote.awaitCorrectValue(pluggedAt);
  if (plugged.rfind("plugged ", 0) != 0 || correct < 0) {
    std::fprintf(stderr, "peer_sdl: no correct value after plugging in\n");
    return 1;
  }
  printTime("setup.sdl_plug", correct - pluggedAt);

  for (int round = 0; round <= 1; ++round) {  // round 0 warms up
    TimeLog arrivals(static_cast<std::size_t>(flips));
    int last = 2;
    for (double g = -1; remote.handleEvent(g);) {
      if (g > 0) last = flipCode(g);  // queued before the run
    }
    RunCost cost = measureRun(helper, flipCommand(flips, runPath(directory, "reports.sdl", round, "stamps")), flips,
                              [&]() -> std::int64_t {
                                double g = -1;
                                if (!remote.handleEvent(g)) return -1;
                                if (g > 0) {
                                  int code = flipCode(g);
                                  if (code != last) arrivals.add(nowNs(), last = code);
                                }
                                return static_cast<std::int64_t>(arrivals.size());
                              });
    if (round == 0) continue;
    arrivals.write(runPath(directory, "reports.sdl", round, "arrivals"));
    printRun("reports.sdl", round, 2, flips, static_cast<std::int64_t>(arrivals.size()), cost, reportsSent(cost.reply));
  }
  remote.close();
  SDL_Quit();
  return 0;
}
