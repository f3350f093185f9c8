// Event device names as modified UTF-8: what NewStringUTF may be given.
#include <gtest/gtest.h>

#include <string>

#include "EvdevDriver.h"

using namespace evdev;

namespace {

struct NamingCase {
  const char* raw;
  const char* expected;
};

const NamingCase namingCases[] = {
    {"Herd Mouse", "Herd Mouse"},
    {"Maus \xC3\xA4 \xE2\x82\xAC", "Maus \xC3\xA4 \xE2\x82\xAC"},       // two- and three-byte forms stay
    {"pointer \xF0\x9F\x96\xB1", "pointer \xED\xA0\xBD\xED\xB6\xB1"},  // U+1F5B1 as its surrogates
    {"", "Unidentified input device"},
    {"bad \xFF", "Unidentified input device"},
    {"overlong \xC0\x80", "Unidentified input device"},
    {"cut \xE2\x82", "Unidentified input device"},
    {"surrogate \xED\xA0\xBD", "Unidentified input device"},
    {"beyond \xF4\x90\x80\x80", "Unidentified input device"},
};

TEST(EvdevNaming, ModifiedUtf8OrTheDefault) {
  for (const NamingCase& c : namingCases) {
    char name[deviceNameCapacity];
    nameFromEvdev(c.raw, name, sizeof(name));
    EXPECT_EQ(std::string(name), c.expected) << "raw name " << c.raw;
  }
}

TEST(EvdevNaming, LongestNameFits) {
  std::string raw;
  while (raw.size() + 4 <= evdevNameCapacity - 1) raw += "\xF0\x9F\x96\xB1";
  char name[deviceNameCapacity];
  nameFromEvdev(raw.c_str(), name, sizeof(name));
  EXPECT_EQ(std::string(name).size(), raw.size() / 4 * 6);
}

// EVIOCGNAME fills the 255 bytes of a longer name: a character cut short at the end is left
// out; one cut short before the end, or a cut name that is malformed anyway, is not valid.
struct CutCase {
  std::string tail;      // the last bytes of the 255
  std::string expected;  // the name's last bytes
};

TEST(EvdevNaming, ANameCutInTheMiddleOfACharacterKeepsItsWholeCharacters) {
  const CutCase cases[] = {
      {"\xC3", ""},
      {"\xE2\x82", ""},
      {"\xF0\x9F\x96", ""},
      {"\xC3\xA4", "\xC3\xA4"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x96\xB1", "\xED\xA0\xBD\xED\xB6\xB1"},
  };
  for (const CutCase& c : cases) {
    std::string raw = std::string(evdevNameCapacity - 1 - c.tail.size(), 'M') + c.tail;
    char name[deviceNameCapacity];
    nameFromEvdev(raw.c_str(), name, sizeof(name));
    EXPECT_EQ(std::string(name), std::string(evdevNameCapacity - 1 - c.tail.size(), 'M') + c.expected)
        << "tail of " << c.tail.size() << " bytes";
  }
  for (const std::string& tail : {std::string("\xE2\x82 "), std::string("\x82\x82\x82\x82"), std::string("\xFF")}) {
    std::string raw = std::string(evdevNameCapacity - 1 - tail.size(), 'M') + tail;
    char name[deviceNameCapacity];
    nameFromEvdev(raw.c_str(), name, sizeof(name));
    EXPECT_STREQ(name, "Unidentified input device");
  }
}

TEST(EvdevNaming, AShortNameEndingShortOfACharacterIsNotValid) {
  char name[deviceNameCapacity];
  nameFromEvdev("Short \xE2\x82", name, sizeof(name));
  EXPECT_STREQ(name, "Unidentified input device");
}

}  // namespace
