// The native side of WiiRemote alone: herdinput's remotes' core called directly, without a JVM,
// on the still remote as peer_hidapi reads it, in three layers, each timed on the thread that
// reads while the helper holds the remote still:
//   still.herd_native   the core's own reading thread (herd-remote-1, as WiiRemote starts it),
//                       with nothing taking its records, as nothing reads the state in
//                       RemotesRest's still row;
//   still.herd_session  the core's reads (remoteRead) on this program's thread: the session
//                       without the reading thread and its mailbox;
//   still.herd_device   the HID device layer's reads alone, after the same report mode as
//                       peer_hidapi's (buttons and acceleration).
//   peer_herdinput_remote HELPER STILL_SECONDS
// Prints RUN lines for PeerSummary.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "HelperLink.h"
#include "ReaderRun.h"
#include "RemoteCore.h"
#include "RemoteFlips.h"
#include "TaskCpu.h"

namespace {

constexpr const char* threadName = "herd-remote-1";
constexpr int dataWaitMs = 5000;
constexpr int settleMs = 5000;
constexpr std::int64_t readNanos = 20000000;  // as WiiRemote's reading thread waits, and hidapi's reader

// Whether the reading thread has published a record with acceleration within the wait.
bool awaitData(std::int64_t handle) {
  for (int waited = 0; waited < dataWaitMs; waited += 10) {
    RemoteRecord record;
    if (remoteLatest(handle, 0, record) == remoteReadState && (record.flags & RemoteHasAcceleration) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Times the reading thread while the remote is held still.
bool timeReadingThread(const char* path, HelperLink& helper, int seconds) {
  std::int64_t handle = remoteOpen(path);
  if (handle == 0 || !remoteStartReading(handle, threadName) || !awaitData(handle)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  // This thread only waits for the helper; the run's time is the reading thread's.
  std::int64_t reading = namedThreadCpuNs(threadName);
  RunCost cost = measureUntilAnswered(helper, holdCommand(seconds),
                                      [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
  cost.threadNs = namedThreadCpuNs(threadName) - reading;
  printRun("still.herd_native", 1, 1, 0, 0, cost, reportsSent(cost.reply));
  remoteClose(handle);
  remoteRelease(handle);
  return true;
}

// Times read() on this thread while the helper holds the remote still.
template <class Read>
void timeReads(const char* group, HelperLink& helper, int seconds, Read read) {
  RunCost cost = measureUntilAnswered(helper, holdCommand(seconds), read);
  printRun(group, 1, 1, 0, 0, cost, reportsSent(cost.reply));
}

bool timeSessionReads(const char* path, HelperLink& helper, int seconds) {
  std::int64_t handle = remoteOpen(path);
  if (handle == 0) return false;
  RemoteRecord record;
  auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
  while (std::chrono::steady_clock::now() < settled) {
    if (remoteRead(handle, record, readNanos) == remoteReadGone) return false;
  }
  if ((record.flags & RemoteHasAcceleration) == 0) return false;
  timeReads("still.herd_session", helper, seconds, [&] { remoteRead(handle, record, readNanos); });
  remoteClose(handle);
  remoteRelease(handle);
  return true;
}

bool timeDeviceReads(const char* path, HelperLink& helper, int seconds) {
  HidDevice device;
  const std::uint8_t continuousAcceleration[] = {0x12, 0x04, 0x31};
  if (!hidOpenPath(device, path) || !hidWrite(device, continuousAcceleration, 3, 3)) return false;
  std::uint8_t report[22];
  auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
  while (std::chrono::steady_clock::now() < settled) hidRead(device, report, sizeof(report), 20);
  timeReads("still.herd_device", helper, seconds, [&] { hidRead(device, report, sizeof(report), 20); });
  hidClose(device);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: peer_herdinput_remote HELPER STILL_SECONDS\n");
    return 2;
  }
  HelperLink helper(argv[1]);
  HidDeviceInfo listed[4];
  if (!helper.ready() || remoteList(listed, 4) < 1) {
    std::fprintf(stderr, "peer_herdinput_remote: no helper or no remote\n");
    return 1;
  }
  int seconds = std::atoi(argv[2]);
  const char* path = listed[0].path;
  if (!timeReadingThread(path, helper, seconds) || !timeSessionReads(path, helper, seconds) ||
      !timeDeviceReads(path, helper, seconds)) {
    std::fprintf(stderr, "peer_herdinput_remote: the remote did not report\n");
    return 1;
  }
  return 0;
}
