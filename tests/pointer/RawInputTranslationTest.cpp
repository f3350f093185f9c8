// Raw mouse packets into events, delivered as WM_INPUT through the message pump, and the
// packets that are ignored.
#include <climits>

#include "RawInputFixture.h"

namespace {

struct TranslationCase {
  const char* name;
  USHORT flags;
  USHORT buttonFlags;
  USHORT buttonData;
  LONG lastX;
  LONG lastY;
  std::vector<PointerEvent> expected;  // device 1
};

void PrintTo(const TranslationCase& c, std::ostream* out) { *out << c.name; }

RAWMOUSE packetOf(const TranslationCase& c) {
  RAWMOUSE mouse = {};
  mouse.usFlags = c.flags;
  mouse.usButtonFlags = c.buttonFlags;
  mouse.usButtonData = c.buttonData;
  mouse.lLastX = c.lastX;
  mouse.lLastY = c.lastY;
  mouse.ulRawButtons = 0xFFFFFFFF;
  mouse.ulExtraInformation = 0xFFFFFFFF;
  return mouse;
}

const USHORT absolute = MOUSE_MOVE_ABSOLUTE;
const USHORT wheel = RI_MOUSE_WHEEL;

const TranslationCase translationCases[] = {
    {"RelativeXThenLeftDown", 0, 0x0001, 0, 5, 0, {relMotion(1, 0, 5), button(1, 0, 1)}},
    {"RelativeBothAxes", 0, 0, 0, -3, 4, {relMotion(1, 0, -3), relMotion(1, 1, 4)}},
    {"RelativeYOnly", 0, 0, 0, 0, 9, {relMotion(1, 1, 9)}},
    {"RelativeExtremes", 0, 0, 0, INT_MIN, INT_MAX,
     {relMotion(1, 0, INT_MIN), relMotion(1, 1, INT_MAX)}},
    {"NothingAtAll", 0, 0, 0, 0, 0, {}},
    {"OtherMotionFlagsStayRelative", 0x02 | 0x04, 0, 0, 7, 0, {relMotion(1, 0, 7)}},
    {"AbsoluteZeros", absolute, 0, 0, 0, 0, {absMotion(1, 0, 0), absMotion(1, 1, 0)}},
    {"AbsolutePosition", absolute | 0x02, 0, 0, 65535, -7,
     {absMotion(1, 0, 65535), absMotion(1, 1, -7)}},
    {"LeftDownAndUp", 0, 0x0003, 0, 0, 0, {button(1, 0, 1), button(1, 0, 0)}},
    {"TheTenButtonBitsInOrder", 0, 0x03FF, 0, 0, 0,
     {button(1, 0, 1), button(1, 0, 0), button(1, 1, 1), button(1, 1, 0), button(1, 2, 1),
      button(1, 2, 0), button(1, 3, 1), button(1, 3, 0), button(1, 4, 1), button(1, 4, 0)}},
    {"RightUp", 0, 0x0008, 0, 0, 0, {button(1, 1, 0)}},
    {"MiddleDown", 0, 0x0010, 0, 0, 0, {button(1, 2, 1)}},
    {"FifthUp", 0, 0x0200, 0, 0, 0, {button(1, 4, 0)}},
    {"WheelDown", 0, wheel, static_cast<USHORT>(-120), 0, 0, {scroll(1, -1)}},
    {"WheelUpTwoNotches", 0, wheel, 240, 0, 0, {scroll(1, 1)}},
    {"WheelMostNegative", 0, wheel, 0x8000, 0, 0, {scroll(1, -1)}},
    {"WheelWithoutDelta", 0, wheel, 0, 0, 0, {}},
    {"DeltaWithoutWheel", 0, 0, 120, 0, 0, {}},
    {"HorizontalWheelIsNotLookedAt", 0, 0x0800, 120, 0, 0, {}},
    {"ButtonBeforeWheel", 0, wheel | 0x0001, 120, 0, 0, {button(1, 0, 1), scroll(1, 1)}},
    {"EverythingInOrder", 0, wheel | 0x0041, 120, 2, -2,
     {relMotion(1, 0, 2), relMotion(1, 1, -2), button(1, 0, 1), button(1, 3, 1), scroll(1, 1)}},
};

class Translation : public RawInputTest, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(Translation, QueuesTheEventsOfOnePacketInOrder) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);

  rawsim::postMouse(mice[1], packetOf(GetParam()));
  EXPECT_EQ(drain(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Translation, ::testing::ValuesIn(translationCases),
    [](const ::testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

using Packets = RawInputTest;

TEST_F(Packets, EachMouseIsReportedUnderItsOwnIndex) {
  std::vector<HANDLE> mice = addMice(3);
  ASSERT_EQ(pointerInit(), 3);

  rawsim::postMouse(mice[2], rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[0], rawsim::relativeMotion(2, 0));
  rawsim::postMouse(mice[1], rawsim::buttons(0x0004));
  EXPECT_EQ(drain(), (std::vector<PointerEvent>{relMotion(2, 0, 1), relMotion(0, 0, 2),
                                                button(1, 1, 1)}));
}

TEST_F(Packets, ArriveOnlyThroughThePumpOfAnEmptyPoll) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[0], rawsim::relativeMotion(2, 0));

  PointerEvent event;
  ASSERT_TRUE(pointerPollEvent(event));
  EXPECT_EQ(event, relMotion(0, 0, 1));
  EXPECT_EQ(rawsim::pendingMessageCount(), 0);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(3, 0));
  // The queued event comes first; the new packet waits for the next empty ring.
  ASSERT_TRUE(pointerPollEvent(event));
  EXPECT_EQ(event, relMotion(0, 0, 2));
  EXPECT_EQ(rawsim::pendingMessageCount(), 1);
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(0, 0, 3)});
}

TEST_F(Packets, FromAnUnknownDeviceAreIgnored) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  HANDLE late = rawsim::addMouse(hidMouseName(7));
  rawsim::postMouse(late, rawsim::relativeMotion(1, 0));
  rawsim::postMouse(nullptr, rawsim::relativeMotion(1, 0));
  EXPECT_TRUE(drain().empty());
}

TEST_F(Packets, OfAnotherTypeAreIgnored) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  for (DWORD type : {RIM_TYPEKEYBOARD, RIM_TYPEHID, 7}) {
    rawsim::postPacket(rawsim::mousePacket(mice[0], rawsim::relativeMotion(1, 0), type));
  }
  EXPECT_TRUE(drain().empty());
}

// Packets by size: below a header and a mouse record together, or beyond the bound of the
// temporary, they are ignored; anything in between is read.
struct SizeCase {
  const char* name;
  int extraBytes;  // relative to header + RAWMOUSE
  bool read;
};

class PacketSize : public RawInputTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PacketSize, DecidesWhetherThePacketIsRead) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  std::vector<unsigned char> packet = rawsim::mousePacket(mice[0], rawsim::relativeMotion(6, 0));
  packet.resize(static_cast<size_t>(static_cast<int>(packet.size()) + GetParam().extraBytes), 0xAB);

  rawsim::postPacket(packet);
  EXPECT_EQ(drain().size(), GetParam().read ? 1u : 0u) << packet.size() << " bytes";
}

const int mousePacketSize = static_cast<int>(sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE));

INSTANTIATE_TEST_SUITE_P(
    Sizes, PacketSize,
    ::testing::Values(SizeCase{"OneByteShort", -1, false}, SizeCase{"HeaderAndMouse", 0, true},
                      SizeCase{"OneByteMore", 1, true}, SizeCase{"FillsTheBound", 1024 - mousePacketSize, true},
                      SizeCase{"OneByteBeyondTheBound", 1025 - mousePacketSize, false},
                      SizeCase{"FarBeyondTheBound", 100000, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(Packets, EmptyOrTinyPacketsAreIgnored) {
  addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postPacket({});
  rawsim::postPacket({0, 0, 0});
  EXPECT_TRUE(drain().empty());
}

TEST_F(Packets, NotCopiedInFullAreIgnored) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  std::vector<unsigned char> packet = rawsim::mousePacket(mice[0], rawsim::relativeMotion(1, 0));
  rawsim::postPacket(packet, static_cast<UINT>(packet.size() - 1));
  EXPECT_TRUE(drain().empty());
}

// The packet's size query (call 0 of its two) or its copy (call 1) failing.
class UnreadablePacket : public RawInputTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnreadablePacket, IsIgnored) {
  std::vector<HANDLE> mice = addMice(1);
  ASSERT_EQ(pointerInit(), 1);
  rawsim::postMouse(mice[0], rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[0], rawsim::relativeMotion(2, 0));
  rawsim::failCalls("GetRawInputData", GetParam(), 1);
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(0, 0, 2)});
}

INSTANTIATE_TEST_SUITE_P(Calls, UnreadablePacket, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "SizeQuery" : "Copy");
                         });

TEST_F(Packets, WithoutADeviceDoNotMatchAnUnpluggedMouse) {
  std::vector<HANDLE> mice = addMice(2);
  ASSERT_EQ(pointerInit(), 2);
  rawsim::unplug(mice[0]);
  ASSERT_EQ(pollTimes(2), std::vector<PointerEvent>{disconnect(0)});

  rawsim::postMouse(nullptr, rawsim::relativeMotion(1, 0));
  rawsim::postMouse(mice[1], rawsim::relativeMotion(2, 0));
  EXPECT_EQ(drain(), std::vector<PointerEvent>{relMotion(1, 0, 2)});
}

}  // namespace
