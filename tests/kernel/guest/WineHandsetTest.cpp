// The real Windows DLLs driving a Wii Remote end to end: inside the virtual machine, for
// each DLL, virtual remotes are made with /dev/uhid, the last of them the one the DLL is to
// drive (RemoteScript.h says what it holds and streams; the others hold nothing), then the
// harness (remote_harness.exe) runs under Wine and drives the DLL, which finds the remotes
// on Wine's own HID bus (its hidraw backend). The harness asks this program for the checks
// on the remote's side; its lines are passed through.
//
//   kernel_wine_handset_guest PREFIX (HARNESS DLL CLASS PRODUCT_IDS)...
//
// PRODUCT_IDS: the remotes to make, in order, as hexadecimal product identifiers separated
// by commas ("0306,0330").
//
// The costs of the calls made with the remote gone are printed as benchmark rows, each
// line starting with "ROW" (the machine's file system is thrown away, its console is not).
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "RemoteScript.h"
#include "UhidRemote.h"
#include "WineGuest.h"

namespace {

constexpr int hidrawLimitMs = 5000;

struct Run {
  std::string harness;
  std::string dll;
  std::string javaClass;
  std::vector<std::uint16_t> productIds;
};

std::vector<std::uint16_t> productIdsOf(const std::string& list) {
  std::vector<std::uint16_t> ids;
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    ids.push_back(static_cast<std::uint16_t>(std::strtoul(item.c_str(), nullptr, 16)));
  }
  return ids;
}

bool eventually(const std::function<bool()>& condition, int limitMs = 3000) {
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (condition()) return true;
    ::usleep(10000);
  }
  return condition();
}

void script(SimWiimote& model) {
  model.setCalibration(remoteScript::zeroG, remoteScript::oneG);
  model.setAccel(remoteScript::accel[0], remoteScript::accel[1], remoteScript::accel[2]);
  model.setButtons(remoteScript::buttonBits);
  for (int i = 0; i < 2; ++i) {
    model.setDot(i, remoteScript::dots[i].x, remoteScript::dots[i].y, remoteScript::dots[i].size);
  }
}

class RemoteSide {
 public:
  RemoteSide(UhidRemote& remote, const std::string& hidraw) : remote_(remote), hidraw_(hidraw) {}

  bool answer(const std::string& question) {
    if (question == "rumble on") return modelBecomes([](SimWiimote& m) { return m.rumble(); });
    if (question == "rumble off") return modelBecomes([](SimWiimote& m) { return !m.rumble(); });
    if (question == "reporting") {
      return modelBecomes([](SimWiimote& m) { return m.dataReportId() == 0x33 && m.continuous() && m.cameraReady(); });
    }
    if (question == "stopped") {
      return modelBecomes([](SimWiimote& m) { return m.dataReportId() == 0x30 && !m.continuous() && !m.cameraReady(); });
    }
    if (question == "remove") {
      remote_.destroy();
      return eventually([&] { return ::access(hidraw_.c_str(), F_OK) != 0; });
    }
    std::printf("FAILED: the harness asked something unknown: %s\n", question.c_str());
    return false;
  }

 private:
  bool modelBecomes(const std::function<bool(SimWiimote&)>& condition) {
    return eventually([&] {
      bool holds = false;
      remote_.with([&](SimWiimote& model) { holds = condition(model); });
      return holds;
    });
  }

  UhidRemote& remote_;
  std::string hidraw_;
};

// The cost of each call made with the remote gone, in ms, by call name.
using GoneCosts = std::map<std::string, std::vector<double>>;

// Runs the harness under Wine with its stdin and stdout on pipes; answers its questions and
// passes its other lines on. Returns its exit status; the "gone" lines go to gone.
int runHarness(const Run& run, RemoteSide& side, GoneCosts& gone) {
  int toHarness[2];
  int fromHarness[2];
  if (::pipe(toHarness) != 0 || ::pipe(fromHarness) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(toHarness[0], 0);
    ::dup2(fromHarness[1], 1);
    for (int end : {toHarness[0], toHarness[1], fromHarness[0], fromHarness[1]}) ::close(end);
    std::string dll = windowsPath(run.dll);
    ::execlp("wine", "wine", run.harness.c_str(), dll.c_str(), run.javaClass.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "cannot run wine: %s\n", std::strerror(errno));
    ::_exit(127);
  }
  ::close(toHarness[0]);
  ::close(fromHarness[1]);
  FILE* lines = ::fdopen(fromHarness[0], "r");
  char buffer[512];
  const std::string ask = remoteScript::askPrefix;
  while (std::fgets(buffer, sizeof(buffer), lines) != nullptr) {
    std::string line(buffer);
    line.erase(line.find_last_not_of("\r\n") + 1);
    std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
    if (line.compare(0, ask.size(), ask) == 0) {
      std::string reply = side.answer(line.substr(ask.size())) ? "yes\n" : "no\n";
      if (::write(toHarness[1], reply.data(), reply.size()) < 0) break;
      continue;
    }
    std::istringstream words(line);
    std::string first, call;
    double ms = 0;
    if (words >> first >> call >> ms && first == "gone") gone[call].push_back(ms);
  }
  std::fclose(lines);
  ::close(toHarness[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// The benchmark rows (bench/run's format): the median cost of the getters (x, y, z, ir1x),
// of vibrate, disconnect and unloading, over both DLLs, against the 1 s bound that a
// cancellation wait may take.
void printRows(const std::map<std::string, std::vector<double>>& gone) {
  const struct {
    const char* path;
    std::vector<const char*> calls;
  } rows[] = {{"`x()`, `y()`, `z()`, `ir1x()`", {"x", "y", "z", "ir1x"}},
              {"`vibrate(true)`", {"vibrate"}},
              {"`disconnect()`", {"disconnect"}},
              {"unloading the DLL", {"unload"}}};
  constexpr double cancellationBoundMs = 1000.0;
  constexpr double goalRatio = 0.1;
  for (const auto& row : rows) {
    std::vector<double> costs;
    for (const char* call : row.calls) {
      auto found = gone.find(call);
      if (found != gone.end()) costs.insert(costs.end(), found->second.begin(), found->second.end());
    }
    if (costs.empty()) continue;
    double ms = median(costs);
    double ratio = ms / cancellationBoundMs;
    std::printf("ROW\t%s with the remote gone: the real DLLs under Wine in the machine (kernel test), against "
                "the 1 s cancellation bound\t%.1f\t%.0f\tms\t%.3f\t<= 0.1x: no cancellation wait\t%s\n",
                row.path, ms, cancellationBoundMs, ratio, ratio <= goalRatio ? "met" : "MISSED");
  }
}

bool runOne(const Run& run, GoneCosts& gone) {
  std::printf("== %s, %s, remotes of products", run.dll.c_str(), run.javaClass.c_str());
  for (std::uint16_t id : run.productIds) std::printf(" %04X", id);
  std::printf("\n");
  std::vector<std::unique_ptr<UhidRemote>> remotes;
  std::string hidraw;
  for (std::uint16_t id : run.productIds) {
    remotes.push_back(std::make_unique<UhidRemote>("Nintendo RVL-CNT-01", id));
    hidraw = remotes.back()->waitForHidraw(hidrawLimitMs);
    if (!remotes.back()->created() || hidraw.empty()) {
      std::printf("FAILED: no hidraw node for a virtual remote\n");
      return false;
    }
    std::string driver = UhidRemote::driverOf(hidraw);
    if (driver == "wiimote") {
      std::printf("FAILED: hid-wiimote holds the remote; hid-generic must\n");
      return false;
    }
    std::printf("remote %04X at %s, driver %s\n", id, hidraw.c_str(), driver.c_str());
  }
  UhidRemote& remote = *remotes.back();
  remote.with(script);
  RemoteSide side(remote, hidraw);
  int status = runHarness(run, side, gone);
  // Wine's services go with the server, so the next run's HID bus lists its own remote.
  std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
  bool ok = status == 0;
  if (!ok) std::printf("FAILED: the harness ended with status %d\n", status);
  // The form the DLL's writes took under Wine shows in the lengths the remote got them at.
  std::vector<SentReport> sent = remote.sentReports();
  std::printf("output reports as the remote got them (first of %zu):", sent.size());
  for (std::size_t i = 0; i < sent.size() && i < 8; ++i) std::printf(" %02X/%zu", sent[i].id, sent[i].length);
  std::printf("\n");
  // The other remotes get the listing's status request each; many more tell that the DLL
  // drove one of them instead.
  for (std::size_t i = 0; i + 1 < remotes.size(); ++i) {
    std::printf("output reports remote %04X got: %zu\n", run.productIds[i], remotes[i]->sentReports().size());
  }
  std::vector<SentReport> misfits = remote.misfitReports();
  if (!misfits.empty()) {
    std::printf("FAILED: %zu reports reached the remote at a length other than the descriptor's\n", misfits.size());
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 2) % 4 != 0) {
    std::fprintf(stderr, "usage: %s PREFIX (HARNESS DLL CLASS PRODUCT_IDS)...\n", argv[0]);
    return 2;
  }
  useWinePrefix(argv[1]);
  bool ok = true;
  GoneCosts gone;
  for (int i = 2; i + 3 < argc; i += 4) {
    Run run{argv[i], argv[i + 1], argv[i + 2], productIdsOf(argv[i + 3])};
    ok = runOne(run, gone) && ok;
  }
  printRows(gone);
  std::printf("%s\n", ok ? "wine handset: all runs passed" : "wine handset: FAILED");
  return ok ? 0 : 1;
}
