#include "PointerEvents.h"

#include <cstdio>

#include "Check.h"

namespace {

std::string describe(const PolledEvent& event) {
  return "{type " + std::to_string(event.type) + ", device " + std::to_string(event.device) + ", item " +
         std::to_string(event.item) + ", value " + std::to_string(event.value) + ", minval " +
         std::to_string(event.minval) + ", maxval " + std::to_string(event.maxval) + "}";
}

std::string describe(const std::vector<DiscreteEvent>& events) {
  std::string text;
  for (const DiscreteEvent& event : events) {
    text += "(" + std::to_string(event.type) + " " + std::to_string(event.item) + " " +
            std::to_string(event.value) + ")";
  }
  return text;
}

struct Summary {
  long motionX = 0;
  long motionY = 0;
  std::vector<DiscreteEvent> discrete;
};

Summary summarise(const std::vector<PolledEvent>& events) {
  Summary summary;
  for (const PolledEvent& event : events) {
    if (event.type == EventRelMotion) {
      (event.item == 0 ? summary.motionX : summary.motionY) += event.value;
    } else {
      summary.discrete.push_back({event.type, event.item, event.value});
    }
  }
  return summary;
}

}  // namespace

void pollAvailable(const PointerExports& pointer, FakeJniEnv& jni, std::vector<PolledEvent>& events) {
  for (;;) {
    jobject object = jni.newObject(FakeJniEnv::eventFields());
    if (pointer.pollEvent(jni.env(), nullptr, object) == JNI_FALSE) return;
    auto field = [&](const char* name) { return jni.intField(object, name).value_or(-9999); };
    PolledEvent event = {field("type"),   field("device"), field("item"),
                         field("value"),  field("minval"), field("maxval"),
                         jni.writtenFields(object) == FakeJniEnv::eventFields()};
    std::printf("event %s\n", describe(event).c_str());
    events.push_back(event);
  }
}

bool holdsExpected(const std::vector<PolledEvent>& events, const ExpectedInput& expected) {
  Summary summary = summarise(events);
  return summary.motionX == expected.motionX && summary.motionY == expected.motionY &&
         summary.discrete.size() >= expected.discrete.size();
}

void checkInput(const std::vector<PolledEvent>& events, const ExpectedInput& expected, int device,
                const std::string& round) {
  bool buttonSeen = false;
  for (const PolledEvent& event : events) {
    const std::string what = round + ": event " + describe(event);
    check(event.device == device, what + " is of device " + std::to_string(device));
    check(event.type == EventRelMotion || event.type == EventButton || event.type == EventScroll,
          what + " is relative motion, a button or a wheel step");
    check(event.minval == 0 && event.maxval == 0, what + " has minval and maxval 0");
    check(event.fieldsInOrder, what + " has its six fields written in order");
    if (event.type == EventRelMotion) {
      check(event.item == 0 || event.item == 1, what + " moves axis 0 or 1");
      check(!buttonSeen, what + " (motion) comes before the buttons");
    } else {
      buttonSeen = true;
    }
  }
  Summary summary = summarise(events);
  check(summary.motionX == expected.motionX,
        round + ": relative X motion totals " + std::to_string(expected.motionX) + " (got " +
            std::to_string(summary.motionX) + ")");
  check(summary.motionY == expected.motionY,
        round + ": relative Y motion totals " + std::to_string(expected.motionY) + " (got " +
            std::to_string(summary.motionY) + ")");
  check(summary.discrete == expected.discrete, round + ": buttons and wheel " + describe(summary.discrete) +
                                                   ", expected " + describe(expected.discrete));
}
