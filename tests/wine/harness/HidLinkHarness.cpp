// The HID link's reads and writes over real kernel32 handles under Wine: a named pipe and a
// file stand in for the HID device (ListedInterface lists them). It shows what the link
// relies on from kernel32's overlapped I/O: a read with nothing to read costs its time-out
// and no more (one of 0 ms only looks), a write the other end takes later is waited for and
// succeeds, a write nobody takes is cancelled after its bound, and a transfer that fails at
// once (the other end gone, the end of a file) returns at once, without any cancellation
// wait. It also checks two things of kernel32 that the simulated HID bus models: a start
// refused at once leaves the record's status word at STATUS_PENDING and its event
// unsignalled, and the last error is kept per thread. And hidClose on another thread ends a
// read that waits at once: the read's own thread cancels its request, and the close releases
// the handles after it.
//
//   hidlink_harness <directory for a scratch file>
#include <windows.h>

#include <cstdio>
#include <string>

#include "Check.h"
#include "Elapsed.h"
#include "HidLink.h"
#include "ListedInterface.h"

namespace {

constexpr std::uint32_t reportSize = 22;
constexpr std::uint32_t readTimeoutMs = 50;
// Far below the link's 1 s cancellation bound: what "at once" means here.
constexpr double atOnceMs = 500.0;

// Started when made.
class Stopwatch {
 public:
  double ms() const { return millisecondsSince(start_); }

 private:
  LARGE_INTEGER start_ = counterNow();
};

std::string took(const char* what, double ms) {
  std::printf("%s took %.1f ms\n", what, ms);
  return std::string(what) + " (" + std::to_string(ms) + " ms)";
}

bool openListed(HidLink& link, const std::string& path) {
  listInterface(path);
  const std::uint16_t original = 0x0306;
  bool opened = link.open(&original, 1, 0x057E, 0);
  check(opened, "the link opens " + path);
  return opened;
}

// The server end of a pipe without buffer space, so that a write stays pending until the
// server reads it.
HANDLE createPipe(const std::string& name) {
  return CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                          0, 0, nullptr);
}

struct DelayedRead {
  HANDLE pipe;
  DWORD delayMs;
  std::uint8_t bytes[reportSize];
  DWORD got;
};

DWORD WINAPI readAfterDelay(void* argument) {
  auto* job = static_cast<DelayedRead*>(argument);
  Sleep(job->delayMs);
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!ReadFile(job->pipe, job->bytes, reportSize, &job->got, &overlapped) && GetLastError() == ERROR_IO_PENDING) {
    GetOverlappedResult(job->pipe, &overlapped, &job->got, TRUE);
  }
  CloseHandle(overlapped.hEvent);
  return 0;
}

void checkPipe() {
  const std::string name = "\\\\.\\pipe\\herd-hidlink-" + std::to_string(GetCurrentProcessId());
  HANDLE server = createPipe(name);
  check(server != INVALID_HANDLE_VALUE, "a named pipe is created");
  if (server == INVALID_HANDLE_VALUE) return;
  HidLink link;
  if (!openListed(link, name)) return;
  std::uint8_t buffer[reportSize] = {};

  Stopwatch timeout;
  bool read = link.read(buffer, reportSize, readTimeoutMs);
  double ms = timeout.ms();
  check(!read, "a read with nothing to read fails");
  check(ms >= readTimeoutMs - 5 && ms < atOnceMs, took("a read time-out", ms) + " costs its 50 ms");

  // A read of 0 ms only looks: it finds nothing, is cancelled, and the next read still works.
  Stopwatch looking;
  read = link.read(buffer, reportSize, 0);
  ms = looking.ms();
  check(!read, "a read of 0 ms with nothing to read fails");
  check(ms < atOnceMs, took("a read of 0 ms", ms) + " waits for no time-out");

  std::uint8_t report[reportSize] = {0x30, 0x00, 0x08};
  DWORD written = 0;
  OVERLAPPED serverWrite = {};
  serverWrite.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!WriteFile(server, report, reportSize, &written, &serverWrite) && GetLastError() == ERROR_IO_PENDING) {
    // completed by the link's read below
  }
  Stopwatch waiting;
  read = link.read(buffer, reportSize, readTimeoutMs);
  check(read && buffer[0] == 0x30 && buffer[2] == 0x08, "a read takes what is waiting");
  check(waiting.ms() < atOnceMs, took("a read of waiting bytes", waiting.ms()));
  GetOverlappedResult(server, &serverWrite, &written, TRUE);
  CloseHandle(serverWrite.hEvent);

  DelayedRead job = {server, 20, {}, 0};
  HANDLE reader = CreateThread(nullptr, 0, readAfterDelay, &job, 0, nullptr);
  std::uint8_t ledReport[reportSize] = {0x11, 0x01};
  Stopwatch pending;
  bool wrote = link.write(ledReport, reportSize);
  ms = pending.ms();
  WaitForSingleObject(reader, 5000);
  CloseHandle(reader);
  check(wrote, took("a write the other end takes 20 ms later", ms) + " is waited for and succeeds");
  check(job.got == reportSize && job.bytes[0] == 0x11 && job.bytes[1] == 0x01, "the other end got the whole report");

  Stopwatch untaken;
  wrote = link.write(ledReport, reportSize);
  ms = untaken.ms();
  check(!wrote, "a write nobody takes fails");
  check(ms >= 95 && ms < 1000, took("a write nobody takes", ms) + " is cancelled after its 100 ms bound");

  // The other end goes away: every transfer now fails at once.
  DisconnectNamedPipe(server);
  CloseHandle(server);
  Stopwatch gone;
  read = link.read(buffer, reportSize, readTimeoutMs);
  ms = gone.ms();
  check(!read, "a read from a pipe whose other end is gone fails");
  check(ms < atOnceMs, took("a read that fails at once", ms) + " returns at once");
  Stopwatch goneWrite;
  wrote = link.write(ledReport, reportSize);
  ms = goneWrite.ms();
  check(!wrote, "a write to a pipe whose other end is gone fails");
  check(ms < atOnceMs, took("a write that fails at once", ms) + " returns at once");
  check(link.close(), "the link closes");
}

struct DelayedClose {
  HidDevice* device;
  DWORD delayMs;
  bool closed;
};

DWORD WINAPI closeAfterDelay(void* argument) {
  auto* job = static_cast<DelayedClose*>(argument);
  Sleep(job->delayMs);
  job->closed = hidClose(*job->device);
  return 0;
}

// The read waits on a pipe nobody writes to, with a time-out far beyond the close.
void checkCloseDuringRead() {
  const std::string name = "\\\\.\\pipe\\herd-hidclose-" + std::to_string(GetCurrentProcessId());
  HANDLE server = createPipe(name);
  check(server != INVALID_HANDLE_VALUE, "a named pipe is created for the close");
  if (server == INVALID_HANDLE_VALUE) return;
  listInterface(name);
  const std::uint16_t original = 0x0306;
  HidDevice device;
  bool opened = hidOpenMatch(device, HidMatch{0x057E, &original, 1}, 0);
  check(opened, "the device layer opens " + name);
  if (opened) {
    constexpr DWORD closeAfterMs = 100;
    DelayedClose job = {&device, closeAfterMs, false};
    HANDLE closer = CreateThread(nullptr, 0, closeAfterDelay, &job, 0, nullptr);
    std::uint8_t buffer[reportSize] = {};
    Stopwatch waiting;
    std::int32_t got = hidRead(device, buffer, reportSize, 10000);
    double ms = waiting.ms();
    WaitForSingleObject(closer, 5000);
    CloseHandle(closer);
    check(got == hidReadFailed, "a read ended by hidClose on another thread fails (" + std::to_string(got) + ")");
    check(ms >= closeAfterMs - 5 && ms < closeAfterMs + atOnceMs,
          took("a read closed after 100 ms on another thread", ms) + " ends at the close");
    check(job.closed && !hidIsOpen(device), "the close released every handle");
  }
  CloseHandle(server);
}

void checkFile(const std::string& directory) {
  const std::string path = directory + "\\herd-hidlink-" + std::to_string(GetCurrentProcessId()) + ".bin";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  check(file != INVALID_HANDLE_VALUE, "a scratch file is created: " + path);
  if (file == INVALID_HANDLE_VALUE) return;
  CloseHandle(file);
  {
    HidLink link;
    if (openListed(link, path)) {
      std::uint8_t buffer[reportSize] = {};
      Stopwatch atEnd;
      bool read = link.read(buffer, reportSize, readTimeoutMs);
      double ms = atEnd.ms();
      check(!read, "a read at the end of a file fails");
      check(ms < atOnceMs, took("a read at the end of a file", ms) + " returns at once");
      std::uint8_t report[reportSize] = {0x12, 0x00, 0x30};
      check(link.write(report, reportSize), "a write to a file succeeds");
    }
  }
  DeleteFileA(path.c_str());
}

DWORD WINAPI failOpenOfMissingFile(void* error) {
  CreateFileA("Z:\\herd-no-such-file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  *static_cast<DWORD*>(error) = GetLastError();
  return 0;
}

void checkKernel32Records() {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  check(CreatePipe(&readEnd, &writeEnd, nullptr, 0) != FALSE, "an anonymous pipe is made");
  CloseHandle(writeEnd);
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, "");
  overlapped.Internal = 0x12345678;
  std::uint8_t buffer[reportSize] = {};
  BOOL started = ReadFile(readEnd, buffer, reportSize, nullptr, &overlapped);
  DWORD error = GetLastError();
  check(!started && error != ERROR_IO_PENDING, "a read from a pipe without writer is refused at once");
  check(overlapped.Internal == STATUS_PENDING,
        "the refused read leaves the status word at STATUS_PENDING (" + std::to_string(overlapped.Internal) + ")");
  check(WaitForSingleObject(overlapped.hEvent, 0) == WAIT_TIMEOUT, "the refused read signals nothing");
  CloseHandle(overlapped.hEvent);
  CloseHandle(readEnd);

  SetLastError(ERROR_IO_PENDING);
  DWORD otherThreads = 0;
  HANDLE other = CreateThread(nullptr, 0, failOpenOfMissingFile, &otherThreads, 0, nullptr);
  WaitForSingleObject(other, 5000);
  CloseHandle(other);
  check(otherThreads == ERROR_FILE_NOT_FOUND || otherThreads == ERROR_PATH_NOT_FOUND,
        "another thread's failed open sets its own last error (" + std::to_string(otherThreads) + ")");
  check(GetLastError() == ERROR_IO_PENDING, "this thread's last error stays as it was");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <scratch directory>\n", argv[0]);
    return 2;
  }
  checkKernel32Records();
  checkPipe();
  checkCloseDuringRead();
  checkFile(argv[1]);
  return finish("hidlink harness");
}
