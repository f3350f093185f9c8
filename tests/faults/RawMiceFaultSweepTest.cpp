// The fault sweep of the Windows mice session over the simulated Raw Input world: opening the
// capture window, and one capture round with a mouse arriving, packets of it and of no device,
// and its removal, each run once to list the platform calls they make, then once more for each
// of those calls with that one call failing. After each run nothing misused the platform, a
// failed open holds nothing, the records written are whole, closing leaves only what a refused
// release leaves, and a following normal run delivers its input.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "MiceRecords.h"
#include "RawInputBinding.h"
#include "RawMice.h"
#include "RawMiceCapture.h"
#include "RecordWriter.h"
#include "SimRawInput.h"

using namespace rawinput;

namespace {

const char mousePath[] = "\\\\?\\HID#VID_046D&PID_C077#7&2f1a&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
const std::set<std::string> silentFunctions = {
    "InitializeCriticalSection", "EnterCriticalSection", "LeaveCriticalSection",
    "DeleteCriticalSection",     "DefWindowProcA",       "TranslateMessage",
};

struct Fault {
  std::string function;
  int nth;  // of its kind within the phase, from 1
};

std::vector<Fault> faultsOf(const std::vector<rawsim::Call>& calls) {
  std::vector<Fault> faults;
  std::vector<std::string> seen;
  for (const rawsim::Call& call : calls) {
    if (silentFunctions.count(call.function) != 0) continue;
    int nth = 1;
    for (const std::string& earlier : seen) nth += earlier == call.function ? 1 : 0;
    seen.push_back(call.function);
    faults.push_back(Fault{call.function, nth});
  }
  return faults;
}

// What a refused release of a failed open leaves with the platform.
std::string leftByRefusal(const Fault& fault) {
  if (fault.function == "DestroyWindow") return "1 window(s); 1 window class(es); ";
  if (fault.function == "UnregisterClassA") return "1 window class(es); ";
  return "";
}

class RawMiceFaultSweep : public ::testing::Test {
 protected:
  void fresh() {
    rawsim::reset();
    ASSERT_TRUE(bindFunctions());
    bound.InitializeCriticalSection(&rawMiceLock);
    resetRawMice();
  }

  void end() {
    resetRawMice();
    bound.DeleteCriticalSection(&rawMiceLock);
    for (const std::string& problem : rawsim::problems()) ADD_FAILURE() << problem;
  }

  // Writes the waiting records; checks each is of a known kind. Returns the packets' dx sum.
  int collectMotion() {
    std::vector<uint8_t> buffer(recordSize * 64);
    RecordWriter writer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    int32_t count = writeRawMice(writer);
    int motion = 0;
    for (int32_t i = 0; i < count; ++i) {
      int32_t kind;
      std::memcpy(&kind, buffer.data() + i * recordSize + atKind, sizeof kind);
      EXPECT_TRUE(kind == RecordAdded || kind == RecordRemoved || kind == RecordPacket) << kind;
      int32_t dx;
      std::memcpy(&dx, buffer.data() + i * recordSize + atDx, sizeof dx);
      if (kind == RecordPacket) motion += dx;
    }
    return motion;
  }

  // The round: a mouse arrives, moves, a packet of no device, the mouse goes.
  void roundInput() {
    HANDLE mouse = rawsim::addMouse(mousePath);
    rawsim::postMouse(mouse, rawsim::relativeMotion(3, 0));
    rawsim::postMouse(nullptr, rawsim::relativeMotion(4, 0));
    rawsim::unplug(mouse);
    runCaptureRound(RawHeaderLayout::Native);
  }

  // After a faulted run: close unfaulted, check the leftovers (messages a failed pump left
  // aside), then a normal open and round work.
  void closeAndRecover(const Fault& fault, bool opened) {
    rawsim::failCalls(fault.function, 0, 0);
    if (opened) closeCaptureWindow();
    EXPECT_EQ(rawsim::criticalSectionHolds(), 0);
    end();
    std::string left = rawsim::leftovers();
    std::string pending = std::to_string(rawsim::pendingMessageCount()) + " pending message(s); ";
    if (rawsim::pendingMessageCount() > 0 && left.size() >= pending.size()) left.erase(left.size() - pending.size());
    EXPECT_EQ(left, opened ? "" : leftByRefusal(fault));
    fresh();
    ASSERT_TRUE(openCaptureWindow());
    roundInput();
    EXPECT_EQ(collectMotion(), 7);
    closeCaptureWindow();
    end();
  }
};

TEST_F(RawMiceFaultSweep, OpeningTheCaptureWindow) {
  fresh();
  rawsim::clearCalls();
  ASSERT_TRUE(openCaptureWindow());
  std::vector<Fault> faults = faultsOf(rawsim::calls());
  closeCaptureWindow();
  end();
  ASSERT_FALSE(faults.empty());
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.function + " #" + std::to_string(fault.nth));
    fresh();
    rawsim::failCalls(fault.function, fault.nth - 1, 1);
    bool opened = openCaptureWindow();
    if (!opened) {
      EXPECT_EQ(rawsim::windowCount(), fault.function == "DestroyWindow" ? 1 : 0);
      EXPECT_EQ(rawsim::rawInputRegistrationCount(), 0);
    }
    closeAndRecover(fault, opened);
  }
}

TEST_F(RawMiceFaultSweep, ACaptureRound) {
  fresh();
  ASSERT_TRUE(openCaptureWindow());
  rawsim::clearCalls();
  roundInput();
  std::vector<Fault> faults = faultsOf(rawsim::calls());
  EXPECT_EQ(collectMotion(), 7);
  closeCaptureWindow();
  end();
  ASSERT_FALSE(faults.empty());
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.function + " #" + std::to_string(fault.nth));
    fresh();
    ASSERT_TRUE(openCaptureWindow());
    rawsim::failCalls(fault.function, fault.nth - 1, 1);
    roundInput();
    EXPECT_LE(collectMotion(), 7);
    closeAndRecover(fault, true);
  }
}

}  // namespace
