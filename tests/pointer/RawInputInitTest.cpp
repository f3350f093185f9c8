// Listing the devices: which get a slot, in which order, and the limits of the table and of
// the temporaries.
#include <functional>

#include "RawInputFixture.h"

namespace {

using RawInputInit = RawInputTest;

TEST_F(RawInputInit, OnlyMiceGetSlotsInListOrder) {
  rawsim::addKeyboard("\\\\?\\HID#VID_0001&PID_0001#1&1&0&0000#{kbd}");
  rawsim::addMouse(hidMouseName(1));
  rawsim::addHidDevice("\\\\?\\HID#VID_0002&PID_0002#1&1&0&0000#{hid}");
  rawsim::addMouse(hidMouseName(2));
  rawsim::setDeviceDescription("System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000",
                               "First mouse");
  rawsim::setDeviceDescription("System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C012\\7&2f1a&0&0000",
                               "Second mouse");

  ASSERT_EQ(pointerInit(), 2);
  EXPECT_STREQ(pointerDeviceName(0), "First mouse");
  EXPECT_STREQ(pointerDeviceName(1), "Second mouse");
  EXPECT_EQ(pointerDeviceName(2), nullptr);
  EXPECT_EQ(pointerDeviceName(-1), nullptr);
}

TEST_F(RawInputInit, NoDevicesSetsNothingUp) {
  EXPECT_EQ(pointerInit(), 0);
  EXPECT_EQ(rawsim::callCount("RegisterClassExA"), 0);
  EXPECT_EQ(rawsim::callCount("InitializeCriticalSection"), 0);
}

TEST_F(RawInputInit, NoAcceptedMouseSetsNothingUp) {
  rawsim::addKeyboard("\\\\?\\HID#VID_0001&PID_0001#1&1&0&0000#{kbd}");
  rawsim::addMouse("\\??\\Root#RDP_MOU#0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}");

  EXPECT_EQ(pointerInit(), 0);
  EXPECT_EQ(rawsim::callCount("RegisterClassExA"), 0);
  EXPECT_EQ(rawsim::callCount("InitializeCriticalSection"), 0);
  EXPECT_EQ(pointerDeviceName(0), nullptr);
}

struct AcceptanceCase {
  std::string label;
  std::string deviceName;
  bool accepted;
};

std::vector<AcceptanceCase> acceptanceCases() {
  std::vector<AcceptanceCase> cases = {
      {"NtPrefixAndNothingAfter", "\\??\\Root#RDP_MOU#0000#", false},
      {"Win32PrefixAndNothingAfter", "\\\\?\\Root#RDP_MOU#0000#", false},
      {"WithoutTheLastHash", "\\??\\Root#RDP_MOU#0000", true},
      {"RootInCapitals", "\\??\\ROOT#RDP_MOU#0000#{378de44c}", true},
      {"PrefixOutOfOrder", "\\?\\\\Root#RDP_MOU#0000#{x}", true},
      {"FourBackslashes", "\\\\\\\\Root#RDP_MOU#0000#{x}", true},
      {"Empty", "", true},
      {"PartOfAPrefix", "\\??", true},
  };
  // In either namespace prefix, a difference in any one of the first 22 characters makes it
  // another mouse.
  struct Namespace {
    std::string label;
    std::string prefix;
  };
  for (const Namespace& space : {Namespace{"NtPrefix", "\\??\\"}, Namespace{"Win32Prefix", "\\\\?\\"}}) {
    const std::string prefix = space.prefix + "Root#RDP_MOU#0000#";
    cases.push_back({space.label + "WithTheClassGuid", prefix + "{378de44c-56ef-11d1-bc8c-00a0c91405dd}", false});
    for (size_t i = 0; i < prefix.size(); ++i) {
      std::string other = prefix + "{x}";
      other[i] = other[i] == 'x' ? 'y' : 'x';
      cases.push_back({space.label + "Character" + std::to_string(i) + "Changed", other, true});
    }
  }
  return cases;
}

class RemoteDesktopMouse : public RawInputTest,
                           public ::testing::WithParamInterface<AcceptanceCase> {};

TEST_P(RemoteDesktopMouse, IsTheOnlyMouseRefusedByName) {
  rawsim::addMouse(GetParam().deviceName);
  EXPECT_EQ(pointerInit(), GetParam().accepted ? 1 : 0) << GetParam().deviceName;
}

INSTANTIATE_TEST_SUITE_P(Names, RemoteDesktopMouse, ::testing::ValuesIn(acceptanceCases()),
                         [](const ::testing::TestParamInfo<AcceptanceCase>& info) { return info.param.label; });

TEST_F(RawInputInit, AMouseWhoseNameCannotBeReadGetsNoSlot) {
  rawsim::addMouse(hidMouseName(1));
  rawsim::addMouse(hidMouseName(2));
  // The first mouse's name read (the second query of the first device) fails once.
  rawsim::failCalls("GetRawInputDeviceInfoA", 1, 1);

  ASSERT_EQ(pointerInit(), 1);
  EXPECT_EQ(rawsim::windows().size(), 1u);
}

TEST_F(RawInputInit, AMouseWhoseNameLengthCannotBeReadGetsNoSlot) {
  rawsim::addMouse(hidMouseName(1));
  rawsim::failCalls("GetRawInputDeviceInfoA", 0, 1);
  EXPECT_EQ(pointerInit(), 0);
}

// Names up to 1023 characters with the terminator are read; a longer one counts as a name
// that could not be read, whatever the platform reports.
struct NameLengthCase {
  const char* name;
  size_t length;
  int32_t expected;
};

class NameLength : public RawInputTest, public ::testing::WithParamInterface<NameLengthCase> {};

TEST_P(NameLength, BeyondTheBoundIsAFailedQuery) {
  std::string name = "\\\\?\\HID#" + std::string(GetParam().length - 8, 'A');
  rawsim::addMouse(name);
  EXPECT_EQ(pointerInit(), GetParam().expected);
  if (GetParam().expected == 1) {
    EXPECT_STREQ(pointerDeviceName(0), "Unidentified input device");
    // The key path holds the whole name after its prefix.
    ASSERT_FALSE(rawsim::openedKeyPaths().empty());
    EXPECT_EQ(rawsim::openedKeyPaths().back().size(), 30 + GetParam().length - 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, NameLength,
                         ::testing::Values(NameLengthCase{"TheLongestRead", 1022, 1},
                                           NameLengthCase{"OneBeyondTheBound", 1023, 0},
                                           NameLengthCase{"FarBeyondTheBound", 5000, 0}),
                         [](const ::testing::TestParamInfo<NameLengthCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RawInputInit, MiceBeyondTheThirtySecondGetNoSlot) {
  std::vector<HANDLE> mice = addMice(40);

  ASSERT_EQ(pointerInit(), 32);
  EXPECT_NE(pointerDeviceName(31), nullptr);
  EXPECT_EQ(pointerDeviceName(32), nullptr);
  // The 33rd mouse's packets belong to no slot.
  rawsim::postMouse(mice[32], rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[31], rawsim::relativeMotion(2, 0));
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(31, 0, 2)});
}

TEST_F(RawInputInit, ADeviceListBeyondTheBoundIsAFailedQuery) {
  for (int i = 0; i < 513; ++i) rawsim::addKeyboard("\\\\?\\HID#KBD#" + std::to_string(i));
  rawsim::addMouse(hidMouseName(1));
  EXPECT_EQ(pointerInit(), 0);
}

TEST_F(RawInputInit, ADeviceListAtTheBoundIsRead) {
  for (int i = 0; i < 511; ++i) rawsim::addKeyboard("\\\\?\\HID#KBD#" + std::to_string(i));
  rawsim::addMouse(hidMouseName(1));
  EXPECT_EQ(pointerInit(), 1);
}

TEST_F(RawInputInit, ADeviceGoneBetweenTheTwoListCallsIsNotProcessed) {
  std::vector<HANDLE> mice = addMice(3);
  rawsim::afterDeviceListCounted([&] { rawsim::unplug(mice[2]); });

  ASSERT_EQ(pointerInit(), 2);
  for (const rawsim::Call& call : rawsim::calls()) {
    EXPECT_NE(call.handle, mice[2]) << call.function;
  }
}

TEST_F(RawInputInit, ADeviceAddedBetweenTheTwoListCallsMakesTheListBeReadAgain) {
  addMice(2);
  rawsim::addKeyboard("\\\\?\\HID#VID_0001&PID_0001#1&1&0&0000#{kbd}");
  rawsim::afterDeviceListCounted([] { rawsim::addKeyboard("\\\\?\\HID#KBD#late"); });
  EXPECT_EQ(pointerInit(), 2);
  EXPECT_EQ(rawsim::callCount("GetRawInputDeviceList"), 4);
}

// A device arriving after every count: four counts and reads, then nothing is found.
TEST_F(RawInputInit, TheListIsReadAgainABoundedNumberOfTimes) {
  addMice(2);
  int arrivals = 0;
  std::function<void()> arrive = [&] {
    rawsim::addMouse(hidMouseName(10 + arrivals++));
    rawsim::afterDeviceListCounted(arrive);
  };
  rawsim::afterDeviceListCounted(arrive);
  EXPECT_EQ(pointerInit(), 0);
  EXPECT_EQ(rawsim::callCount("GetRawInputDeviceList"), 8);
  EXPECT_EQ(rawsim::callCount("RegisterClassExA"), 0);
}

TEST_F(RawInputInit, ASecondListCallThatFailsOnceIsMadeAgain) {
  addMice(2);
  rawsim::failCalls("GetRawInputDeviceList", 1, 1);
  EXPECT_EQ(pointerInit(), 2);
}

TEST_F(RawInputInit, AFailedSecondListCallFindsNothing) {
  addMice(2);
  rawsim::failCalls("GetRawInputDeviceList", 1);
  EXPECT_EQ(pointerInit(), 0);
}

TEST_F(RawInputInit, AFailedCountFindsNothing) {
  addMice(2);
  rawsim::failCalls("GetRawInputDeviceList");
  EXPECT_EQ(pointerInit(), 0);
}

TEST_F(RawInputInit, SecondInitChangesNothing) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  rawsim::postMouse(mice[1], rawsim::relativeMotion(3, 0));
  rawsim::postMouse(mice[1], rawsim::relativeMotion(4, 0));
  PointerEvent first;
  ASSERT_TRUE(pointerPollEvent(first));
  rawsim::addMouse(hidMouseName(5));
  rawsim::clearCalls();

  EXPECT_EQ(pointerInit(), -1);
  EXPECT_TRUE(rawsim::calls().empty());
  EXPECT_EQ(pointerDeviceName(2), nullptr);
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(1, 0, 4)});
}

TEST_F(RawInputInit, InitAfterQuitListsTheDevicesAgain) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  pointerQuit();
  EXPECT_EQ(rawsim::leftovers(), "");
  rawsim::addMouse(hidMouseName(2));

  EXPECT_EQ(pointerInit(), 2);
  EXPECT_EQ(rawsim::windowCount(), 1);
}

TEST_F(RawInputInit, QuitWithoutInitTouchesNothing) {
  pointerQuit();
  pointerQuit();
  EXPECT_TRUE(rawsim::calls().empty());
}

}  // namespace
