// The JNI exports over the Raw Input driver in the simulated world, through a JNIEnv that
// offers only the four permitted functions.
#include <jni.h>

#include "FakeJniEnv.h"
#include "PointerExports.h"
#include "RawInputFixture.h"

namespace {

class RawInputExports : public RawInputTest {
 protected:
  void TearDown() override {
    Java_Herdpoint_Quit(jni.env(), nullptr);
    for (const std::string& problem : jni.problems()) ADD_FAILURE() << problem;
    RawInputTest::TearDown();
  }

  std::vector<int> fieldsOf(jobject event) {
    std::vector<int> values;
    for (const std::string& field : FakeJniEnv::eventFields()) {
      values.push_back(jni.intField(event, field).value_or(-999));
    }
    return values;
  }

  FakeJniEnv jni;
};

TEST_F(RawInputExports, AMouseMovedFiveUnitsAlongX) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 2);
  rawsim::postMouse(mice[1], rawsim::relativeMotion(5, 0));
  jobject event = jni.newObject(FakeJniEnv::eventFields());

  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(fieldsOf(event), (std::vector<int>{EventRelMotion, 1, 0, 5, 0, 0}));
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);
}

TEST_F(RawInputExports, ADisconnectCarriesZerosBesideTypeAndDevice) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 1);
  rawsim::postMouse(mice[0], rawsim::buttons(0x0001));
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  ASSERT_TRUE(Java_Herdpoint_PollEvent(jni.env(), nullptr, event));
  rawsim::unplug(mice[0]);

  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(fieldsOf(event), (std::vector<int>{EventDisconnect, 0, 0, 0, 0, 0}));
}

TEST_F(RawInputExports, DeviceNamesReachJavaAsModifiedUtf8) {
  rawsim::addMouse(hidMouseName(1));
  rawsim::addMouse(hidMouseName(2));
  rawsim::setDeviceDescription(
      "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000",
      "@msmouse.inf,%hid.mousedevice%;Souris HID \xE0 molette");
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 2);

  jstring first = Java_Herdpoint_DeviceName(jni.env(), nullptr, 0);
  jstring second = Java_Herdpoint_DeviceName(jni.env(), nullptr, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(jni.text(first), "Souris HID \xC3\xA0 molette");
  EXPECT_EQ(jni.text(second), "Unidentified input device");
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, 2), nullptr);
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, -1), nullptr);
}

TEST_F(RawInputExports, InitWithoutMiceIsZeroAndMayBeRepeated) {
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  EXPECT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 0);
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, 0), nullptr);
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);

  addMice(1);
  EXPECT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 1);
}

TEST_F(RawInputExports, AMissingFieldKeepsTheEventForTheNextPoll) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 1);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(5, 6));
  jobject partial = jni.newObject({"type", "device", "item", "value", "minval"});

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, partial), JNI_FALSE);
  EXPECT_TRUE(jni.writtenFields(partial).empty());
  jni.clearException();
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  ASSERT_TRUE(Java_Herdpoint_PollEvent(jni.env(), nullptr, event));
  EXPECT_EQ(fieldsOf(event), (std::vector<int>{EventRelMotion, 0, 0, 5, 0, 0}));
  ASSERT_TRUE(Java_Herdpoint_PollEvent(jni.env(), nullptr, event));
  EXPECT_EQ(fieldsOf(event), (std::vector<int>{EventRelMotion, 0, 1, 6, 0, 0}));
}

TEST_F(RawInputExports, APlainObjectWithNothingQueuedIsFalseWithoutAnException) {
  addMice(2);
  jobject plain = jni.newObject({});
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, plain), JNI_FALSE);  // before Init
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 2);

  for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, plain), JNI_FALSE);
  EXPECT_EQ(jni.pendingException(), "");
  EXPECT_EQ(jni.calls("GetFieldID"), 0);
  EXPECT_EQ(rawsim::probedDevices().size(), 3u) << "one unplug probe per empty poll";
}

// What a plain Object finds waiting (a packet not yet pumped, or an unplug the probe finds)
// raises NoSuchFieldError and is delivered by the next well-formed poll, once.
struct WaitingCase {
  const char* name;
  void (*make)(HANDLE mouse);
  std::vector<int> expected;  // the six fields
};

class PlainObjectWaiting : public RawInputExports, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(PlainObjectWaiting, RaisesAndLeavesTheEventForTheNextPoll) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 1);
  GetParam().make(mice[0]);

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, jni.newObject({})), JNI_FALSE);
  EXPECT_EQ(jni.pendingException(), "java.lang.NoSuchFieldError: type");
  jni.clearException();

  jobject event = jni.newObject(FakeJniEnv::eventFields());
  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(fieldsOf(event), GetParam().expected);
  for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlainObjectWaiting,
    ::testing::Values(
        WaitingCase{"APacketNotYetPumped", [](HANDLE mouse) { rawsim::postMouse(mouse, rawsim::buttons(0x0002)); },
                    {EventButton, 0, 0, 0, 0, 0}},
        WaitingCase{"AnUnplugTheProbeFinds", [](HANDLE mouse) { rawsim::unplug(mouse); },
                    {EventDisconnect, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<WaitingCase>& info) { return info.param.name; });

}  // namespace
