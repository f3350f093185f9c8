// The modified UTF-8 encoder: each UTF-16 unit on its own.
#include <gtest/gtest.h>

#include <string>

#include "FakeJniEnv.h"
#include "ModifiedUtf8.h"

namespace {

struct EncodingCase {
  const char* name;
  std::u16string units;
  std::string expected;
};

const EncodingCase encodingCases[] = {
    {"Ascii", u"Mouse 1", "Mouse 1"},
    {"Empty", u"", ""},
    {"Nul", std::u16string(1, u'\0'), "\xC0\x80"},
    {"LastOneByte", u"\u007F", "\x7F"},
    {"FirstTwoBytes", u"\u0080", "\xC2\x80"},
    {"Latin1", u"\u00E9", "\xC3\xA9"},
    {"LastTwoBytes", u"\u07FF", "\xDF\xBF"},
    {"FirstThreeBytes", u"\u0800", "\xE0\xA0\x80"},
    {"Euro", u"\u20AC", "\xE2\x82\xAC"},
    {"LastThreeBytes", u"\uFFFF", "\xEF\xBF\xBF"},
    // U+1F5B1 (three button mouse) as its surrogates D83D DDB1, three bytes each.
    {"BeyondBmp", u"\U0001F5B1", "\xED\xA0\xBD\xED\xB6\xB1"},
    {"LoneSurrogate", std::u16string(1, static_cast<char16_t>(0xDC00)), "\xED\xB0\x80"},
    {"Mixed", u"a\u00E9\u20AC\U0001F5B1", "a\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB6\xB1"},
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, EncodesEachUnit) {
  const EncodingCase& c = GetParam();
  char out[64];
  uint32_t length = encodeModifiedUtf8(c.units.data(), static_cast<uint32_t>(c.units.size()),
                                       out, sizeof out);
  EXPECT_EQ(std::string(out, length), c.expected);
  EXPECT_EQ(out[length], '\0');
  EXPECT_TRUE(FakeJniEnv::isModifiedUtf8(std::string(out, length)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Encoding, ::testing::ValuesIn(encodingCases),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(EncodingCapacity, StopsBeforeAUnitThatDoesNotFit) {
  const std::u16string units = u"ab\u20ACc";
  char out[5];
  uint32_t length = encodeModifiedUtf8(units.data(), static_cast<uint32_t>(units.size()), out,
                                       sizeof out);
  EXPECT_EQ(std::string(out, length), "ab");
  EXPECT_EQ(out[2], '\0');
}

}  // namespace
