// Mouse names: the registry key found from the raw-input name, and the description read
// there, made readable and handed out as modified UTF-8.
#include "FakeJniEnv.h"
#include "RawInputFixture.h"

namespace {

const char* const defaultName = "Unidentified input device";

struct KeyPathCase {
  const char* name;
  const char* deviceName;
  const char* keyPath;
};

class KeyPath : public RawInputTest, public ::testing::WithParamInterface<KeyPathCase> {};

TEST_P(KeyPath, IsTheInstancePathUnderEnum) {
  rawsim::addMouse(GetParam().deviceName);
  ASSERT_EQ(pointerInit(), 1);
  EXPECT_EQ(rawsim::openedKeyPaths(), std::vector<std::string>{GetParam().keyPath});
}

INSTANTIATE_TEST_SUITE_P(
    Names, KeyPath,
    ::testing::Values(
        KeyPathCase{"NtPrefixedUsbMouse",
                    "\\??\\HID#VID_AAAA&PID_BBBB#7&AB&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}",
                    "System\\CurrentControlSet\\Enum\\HID\\VID_AAAA&PID_BBBB\\7&AB&0&0000\\"},
        KeyPathCase{"WithoutAClassGuid", "\\\\?\\ACPI#PNP0F13#4&1d1e0d08&0",
                    "System\\CurrentControlSet\\Enum\\ACPI\\PNP0F13\\4&1d1e0d08&0"},
        // A Bluetooth HID mouse: the service class in braces is part of the instance path.
        KeyPathCase{"BluetoothServiceClassInBraces",
                    "\\\\?\\HID#{00001124-0000-1000-8000-00805f9b34fb}_VID&0002046d_PID&b016#"
                    "9&2b3c4d5e&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}",
                    "System\\CurrentControlSet\\Enum\\HID\\{00001124-0000-1000-8000-00805f9b34fb}"
                    "_VID&0002046d_PID&b016\\9&2b3c4d5e&0&0000\\"},
        KeyPathCase{"SecondPartInBraces", "\\\\?\\HID#{brace}#more", "System\\CurrentControlSet\\Enum\\HID\\"},
        KeyPathCase{"BracesInsideAPart", "\\\\?\\HID#A{b}#{c}", "System\\CurrentControlSet\\Enum\\HID\\A{b}\\"},
        KeyPathCase{"EmptyPartsAndAnOpenBrace", "\\\\?\\#{", "System\\CurrentControlSet\\Enum\\\\"},
        KeyPathCase{"BracesInTheLastPart", "\\\\?\\HID#VID_1{x}",
                    "System\\CurrentControlSet\\Enum\\HID\\VID_1{x}"},
        KeyPathCase{"FourCharactersOnly", "ABCD", "System\\CurrentControlSet\\Enum\\"}),
    [](const ::testing::TestParamInfo<KeyPathCase>& info) { return std::string(info.param.name); });

TEST_F(RawInputTest, ANameShorterThanFourCharactersLeavesTheDefault) {
  rawsim::addMouse("\\??");
  rawsim::setDeviceDescription("System\\CurrentControlSet\\Enum", "Enum itself");
  ASSERT_EQ(pointerInit(), 1);
  EXPECT_STREQ(pointerDeviceName(0), defaultName);
  EXPECT_TRUE(rawsim::openedKeyPaths().empty());
}

// What the registry holds as DeviceDesc (bytes as stored) and the name that results.
struct DescriptionCase {
  const char* name;
  std::string stored;  // empty name: no value at all
  bool present;
  std::string expected;
};

void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << c.name; }

std::string text(const std::string& value) { return value + std::string(1, '\0'); }

std::vector<DescriptionCase> descriptionCases() {
  return {
      {"Plain", text("Logitech USB Optical Mouse"), true, "Logitech USB Optical Mouse"},
      {"Missing", "", false, defaultName},
      {"Empty", text(""), true, ""},
      {"LongestThatFits", text(std::string(255, 'L')), true, std::string(255, 'L')},
      {"OneTooLong", text(std::string(256, 'L')), true, defaultName},
      {"MuchTooLong", text(std::string(4000, 'L')), true, defaultName},
      {"FullWithoutTerminator", std::string(256, 'F'), true, std::string(255, 'F')},
      {"ShortWithoutTerminator", "Short", true, "Short"},
      {"Indirect", text("@msmouse.inf,%hid.mousedevice%;HID-compliant mouse"), true,
       "HID-compliant mouse"},
      {"IndirectTextAfterTheLastSemicolon", text("@a.inf,%k%;old;HID mouse"), true, "HID mouse"},
      {"IndirectWithNothingAfterIt", text("@a.inf,%k%;"), true, defaultName},
      {"IndirectWithOnlySemicolons", text("@;;"), true, defaultName},
      {"IndirectWithOneCharacter", text("@a.inf,%k%;M"), true, "M"},
      {"AtSignWithoutSemicolon", text("@msmouse.inf,%hid.mousedevice%"), true,
       "@msmouse.inf,%hid.mousedevice%"},
      {"SemicolonWithoutAtSign", text("Mouse;with;semicolons"), true, "Mouse;with;semicolons"},
      {"Latin1", text("Souris \xE9l\xE9gante \xAE"), true, "Souris \xC3\xA9l\xC3\xA9gante \xC2\xAE"},
      {"IndirectLatin1", text("@m.inf,%k%;Souris \xE0 molette"), true, "Souris \xC3\xA0 molette"},
      {"LongestNotAscii", text(std::string(255, '\xFF')), true,
       [] {
         std::string twoBytes;
         for (int i = 0; i < 255; ++i) twoBytes += "\xC3\xBF";
         return twoBytes;
       }()},
      {"ControlCharacters", text("Tab\tNewline\n"), true, "Tab\tNewline\n"},
  };
}

class Description : public RawInputTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(Description, GivesTheName) {
  rawsim::addMouse(hidMouseName(1));
  const std::string key = "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000";
  if (GetParam().present) {
    rawsim::setRegistryValue(key, "DeviceDesc", GetParam().stored);
  } else {
    rawsim::setRegistryValue(key, "Driver", text("{4d36e96f}"));
  }
  ASSERT_EQ(pointerInit(), 1);
  ASSERT_NE(pointerDeviceName(0), nullptr);
  EXPECT_EQ(std::string(pointerDeviceName(0)), GetParam().expected);
  EXPECT_TRUE(FakeJniEnv::isModifiedUtf8(pointerDeviceName(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Description, ::testing::ValuesIn(descriptionCases()),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

// The platform calls of naming failing: each leaves the default name.
struct NamingFailureCase {
  const char* function;
  int skip;
};

class NamingFailure : public RawInputTest,
                      public ::testing::WithParamInterface<NamingFailureCase> {};

TEST_P(NamingFailure, LeavesTheDefault) {
  rawsim::addMouse(hidMouseName(1));
  rawsim::setDeviceDescription(
      "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000", "Mouse");
  rawsim::failCalls(GetParam().function, GetParam().skip, 1);
  ASSERT_EQ(pointerInit(), 1);
  EXPECT_STREQ(pointerDeviceName(0), defaultName);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NamingFailure,
    ::testing::Values(NamingFailureCase{"RegOpenKeyExA", 0},
                      NamingFailureCase{"RegQueryValueExA", 0},
                      // the name's length and then the name, read again for the key
                      NamingFailureCase{"GetRawInputDeviceInfoA", 2},
                      NamingFailureCase{"GetRawInputDeviceInfoA", 3}),
    [](const ::testing::TestParamInfo<NamingFailureCase>& info) {
      return std::string(info.param.function) + "Call" + std::to_string(info.param.skip);
    });

TEST_F(RawInputTest, AKeyIsClosedWhateverTheReadGives) {
  addMice(3);
  rawsim::setDeviceDescription(
      "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C010\\7&2f1a&0&0000", "Mouse");
  rawsim::setRegistryValue(
      "System\\CurrentControlSet\\Enum\\HID\\VID_046D&PID_C011\\7&2f1a&0&0000", "Other", "x");
  ASSERT_EQ(pointerInit(), 3);
  EXPECT_EQ(rawsim::callCount("RegOpenKeyExA"), 3);
  EXPECT_EQ(rawsim::callCount("RegCloseKey"), 2);  // the third key does not exist
  EXPECT_EQ(rawsim::openKeyCount(), 0);
}

}  // namespace
