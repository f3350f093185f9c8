// The real Windows herdinput DLLs' remotes' core end to end: inside the virtual machine two
// virtual remotes are made with /dev/uhid (a Wii Remote and a Wii Remote Plus), then each
// harness (remotes_core_harness.exe) runs under Wine and drives its DLL, which finds both on
// Wine's own HID bus (its hidraw backend), reads them and closes them; once the harness says
// it waits for a remote to arrive, a third one is plugged in, and pulled out after the run.
//
//   kernel_wine_remotes_guest PREFIX (HARNESS DLL)...
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "UhidRemote.h"
#include "WineGuest.h"

namespace {

constexpr int hidrawLimitMs = 5000;
constexpr char remotesExpected[] = "2";
constexpr char waitingLine[] = "waiting for a remote to arrive";

// The harness's output comes through a pipe, so that Wine writes it plainly (on a terminal it
// draws it with escape sequences), and is passed on line by line.
int runHarness(const std::string& harness, const std::string& dll) {
  int output[2];
  if (::pipe(output) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], 1);
    ::close(output[0]);
    ::close(output[1]);
    std::string path = windowsPath(dll);
    ::execlp("wine", "wine", harness.c_str(), path.c_str(), remotesExpected, static_cast<char*>(nullptr));
    std::fprintf(stderr, "cannot run wine: %s\n", std::strerror(errno));
    ::_exit(127);
  }
  ::close(output[1]);
  FILE* lines = ::fdopen(output[0], "r");
  char buffer[512];
  std::unique_ptr<UhidRemote> arrived;
  while (lines != nullptr && std::fgets(buffer, sizeof(buffer), lines) != nullptr) {
    std::printf("  %s", buffer);
    std::fflush(stdout);
    if (arrived == nullptr && std::strncmp(buffer, waitingLine, sizeof(waitingLine) - 1) == 0) {
      arrived = std::make_unique<UhidRemote>("Nintendo RVL-CNT-01");
      std::printf("  (plugged in: a remote at %s)\n", arrived->waitForHidraw(hidrawLimitMs).c_str());
    }
  }
  if (lines != nullptr) std::fclose(lines);
  std::fflush(stdout);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  arrived.reset();
  // Wine's services go with the server, so the next run's HID bus lists the remotes afresh.
  std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s PREFIX (HARNESS DLL)...\n", argv[0]);
    return 2;
  }
  useWinePrefix(argv[1]);
  std::vector<std::unique_ptr<UhidRemote>> remotes;
  for (std::uint16_t product : {UhidRemote::wiimoteProductId, UhidRemote::wiimotePlusProductId}) {
    remotes.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01", product));
    std::string hidraw = remotes.back()->waitForHidraw(hidrawLimitMs);
    std::string driver = hidraw.empty() ? "" : UhidRemote::driverOf(hidraw);
    if (hidraw.empty() || driver == "wiimote") {
      std::printf("FAILED: remote %04X: no hidraw node, or hid-wiimote holds it\n", product);
      return 1;
    }
    std::printf("remote %04X at %s, driver %s\n", product, hidraw.c_str(), driver.c_str());
  }
  bool ok = true;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::printf("%s on %s:\n", argv[i], argv[i + 1]);
    std::fflush(stdout);
    int status = runHarness(argv[i], argv[i + 1]);
    if (status != 0) std::printf("FAILED: the harness ended with status %d\n", status);
    ok = status == 0 && ok;
    for (const auto& remote : remotes) {
      if (!remote->misfitReports().empty()) {
        std::printf("FAILED: reports reached a remote at a length other than the descriptor's\n");
        ok = false;
      }
    }
  }
  std::printf("%s\n", ok ? "wine remotes core: all runs passed" : "wine remotes core: FAILED");
  return ok ? 0 : 1;
}
