// The four JNI exports over fake drivers and a hand-made JNIEnv that offers only the four
// permitted JNI functions.
#include <gtest/gtest.h>

#include <jni.h>

#include "FakeDrivers.h"
#include "FakeJniEnv.h"
#include "PointerApi.h"
#include "PointerExports.h"

namespace {

class PointerExports : public ::testing::Test {
 protected:
  void SetUp() override {
    pointerQuit();
    resetFakeDrivers();
  }
  void TearDown() override {
    Java_Herdpoint_Quit(jni.env(), nullptr);
    EXPECT_TRUE(jni.problems().empty()) << jni.problems().front();
  }

  // One driver with one device and the given events queued.
  void startWith(std::initializer_list<PointerEvent> events) {
    fakeDrivers[0].initResult = 1;
    fakeDrivers[0].names = {"Mouse"};
    fakeDrivers[0].events.assign(events);
    ASSERT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 1);
  }

  FakeJniEnv jni;
};

TEST_F(PointerExports, InitReturnsTheSelectedDriversCount) {
  fakeDrivers[1].initResult = 3;
  EXPECT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), 3);
  EXPECT_EQ(Java_Herdpoint_Init(jni.env(), nullptr), -1);
}

TEST_F(PointerExports, DeviceNameMakesAJavaString) {
  startWith({});
  jstring name = Java_Herdpoint_DeviceName(jni.env(), nullptr, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(jni.text(name), "Mouse");
}

TEST_F(PointerExports, DeviceNameOutOfRangeIsNullWithoutAString) {
  startWith({});
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, 1), nullptr);
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, -1), nullptr);
  Java_Herdpoint_Quit(jni.env(), nullptr);
  EXPECT_EQ(Java_Herdpoint_DeviceName(jni.env(), nullptr, 0), nullptr);
  EXPECT_EQ(jni.calls("NewStringUTF"), 0);
}

TEST_F(PointerExports, PollEventWritesTheSixFieldsInOrder) {
  startWith({PointerEvent{EventButton, 0, 4, 1, -3, 9}});
  jobject event = jni.newObject(FakeJniEnv::eventFields());

  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(jni.writtenFields(event), FakeJniEnv::eventFields());
  EXPECT_EQ(jni.intField(event, "type"), EventButton);
  EXPECT_EQ(jni.intField(event, "device"), 0);
  EXPECT_EQ(jni.intField(event, "item"), 4);
  EXPECT_EQ(jni.intField(event, "value"), 1);
  EXPECT_EQ(jni.intField(event, "minval"), -3);
  EXPECT_EQ(jni.intField(event, "maxval"), 9);
}

TEST_F(PointerExports, FieldsTheDriverLeavesUnsetReachJavaAsZero) {
  startWith({PointerEvent{EventDisconnect, 0, -1, 0, 0, 0}});
  jobject event = jni.newObject(FakeJniEnv::eventFields());

  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(jni.intField(event, "type"), EventDisconnect);
  for (const char* field : {"item", "value", "minval", "maxval"}) {
    EXPECT_EQ(jni.intField(event, field), 0) << field;
  }
}

TEST_F(PointerExports, NothingIsCachedBetweenPolls) {
  startWith({PointerEvent{}, PointerEvent{}});
  jobject event = jni.newObject(FakeJniEnv::eventFields());

  ASSERT_TRUE(Java_Herdpoint_PollEvent(jni.env(), nullptr, event));
  ASSERT_TRUE(Java_Herdpoint_PollEvent(jni.env(), nullptr, event));
  EXPECT_EQ(jni.calls("GetObjectClass"), 2);
  EXPECT_EQ(jni.calls("GetFieldID"), 12);
  EXPECT_EQ(jni.calls("SetIntField"), 12);
}

TEST_F(PointerExports, NoEventIsFalseWithoutAFieldLookup) {
  startWith({});
  jobject event = jni.newObject(FakeJniEnv::eventFields());

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);
  EXPECT_EQ(jni.calls("GetObjectClass"), 1);
  EXPECT_EQ(jni.calls("GetFieldID"), 0);
  EXPECT_EQ(jni.calls("SetIntField"), 0);
  EXPECT_EQ(fakeDrivers[0].peeks, 1);
  EXPECT_EQ(fakeDrivers[0].polls, 0);
}

// A plain Object: false and no exception while nothing is queued, before and after Init; with
// an event queued, the lookup of "type" fails and the event waits for a well-formed object.
TEST_F(PointerExports, APlainObjectRaisesOnlyWhenAnEventIsQueued) {
  jobject plain = jni.newObject({});
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, plain), JNI_FALSE);
  startWith({});
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, plain), JNI_FALSE);
  EXPECT_EQ(jni.pendingException(), "");
  EXPECT_EQ(jni.calls("GetFieldID"), 0);

  fakeDrivers[0].events.push_back(PointerEvent{EventButton, 0, 1, 0, 0, 0});
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, plain), JNI_FALSE);
  EXPECT_EQ(jni.pendingException(), "java.lang.NoSuchFieldError: type");
  EXPECT_EQ(fakeDrivers[0].events.size(), 1u);
  jni.clearException();

  jobject event = jni.newObject(FakeJniEnv::eventFields());
  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(jni.intField(event, "type"), EventButton);
  EXPECT_EQ(jni.intField(event, "item"), 1);
  EXPECT_EQ(jni.intField(event, "value"), 0);
  EXPECT_EQ(fakeDrivers[0].polls, 1);
}

TEST_F(PointerExports, WithoutADriverPollEventIsFalseAndWritesNothing) {
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);
  EXPECT_EQ(jni.calls("GetObjectClass"), 1);
  EXPECT_EQ(jni.calls("SetIntField"), 0);
}

TEST_F(PointerExports, AClassThatCannotBeObtainedTakesNoEvent) {
  startWith({PointerEvent{EventRelMotion, 0, 0, 5, 0, 0}});
  jobject event = jni.newObject(FakeJniEnv::eventFields());
  jni.failGetObjectClass(true);

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_FALSE);
  EXPECT_EQ(fakeDrivers[0].polls, 0);
  EXPECT_EQ(fakeDrivers[0].events.size(), 1u);
}

TEST_F(PointerExports, ANullEventObjectIsRefusedBeforeAnyJniCall) {
  startWith({PointerEvent{EventRelMotion, 0, 0, 5, 0, 0}});

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, nullptr), JNI_FALSE);
  EXPECT_EQ(jni.calls("GetObjectClass"), 0);
  EXPECT_EQ(fakeDrivers[0].events.size(), 1u);
}

// A class that lacks one of the six fields: nothing is written, the lookup's exception stays
// pending, no JNI call follows the failed lookup, and the event stays queued for the next
// well-formed object.
class MissingField : public PointerExports, public ::testing::WithParamInterface<size_t> {};

TEST_P(MissingField, LeavesTheEventQueuedWithTheLookupsExceptionPending) {
  const std::vector<std::string>& all = FakeJniEnv::eventFields();
  size_t missing = GetParam();
  std::vector<std::string> declared = all;
  declared.erase(declared.begin() + static_cast<std::ptrdiff_t>(missing));
  startWith({PointerEvent{EventRelMotion, 0, 1, -8, 0, 0}});
  jobject partial = jni.newObject(declared);

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, partial), JNI_FALSE);
  EXPECT_TRUE(jni.writtenFields(partial).empty());
  EXPECT_EQ(jni.pendingException(), "java.lang.NoSuchFieldError: " + all[missing]);
  EXPECT_EQ(jni.calls("GetFieldID"), static_cast<int>(missing) + 1);
  EXPECT_EQ(jni.calls("SetIntField"), 0);
  EXPECT_EQ(fakeDrivers[0].polls, 0);
  jni.clearException();

  jobject event = jni.newObject(all);
  ASSERT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, event), JNI_TRUE);
  EXPECT_EQ(jni.intField(event, "type"), EventRelMotion);
  EXPECT_EQ(jni.intField(event, "item"), 1);
  EXPECT_EQ(jni.intField(event, "value"), -8);
}

TEST_P(MissingField, WithNothingQueuedIsFalseWithoutAnException) {
  std::vector<std::string> declared = FakeJniEnv::eventFields();
  declared.erase(declared.begin() + static_cast<std::ptrdiff_t>(GetParam()));
  startWith({});

  EXPECT_EQ(Java_Herdpoint_PollEvent(jni.env(), nullptr, jni.newObject(declared)), JNI_FALSE);
  EXPECT_EQ(jni.pendingException(), "");
  EXPECT_EQ(jni.calls("GetFieldID"), 0);
}

INSTANTIATE_TEST_SUITE_P(EachField, MissingField, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return FakeJniEnv::eventFields()[info.param];
                         });

}  // namespace
