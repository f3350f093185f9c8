// The library's ANSI text conversion (MultiByteToWideChar with CP_ACP) on the real platform,
// under Wine with Windows-1252 as the ANSI code page: registry descriptions as the device
// names handed to NewStringUTF.
//
//   codepage_harness
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AnsiCodePage.h"
#include "Check.h"
#include "DeviceNaming.h"

namespace {

std::string hex(const std::string& bytes) {
  std::string out;
  char byte[4];
  for (unsigned char c : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", c);
    out += byte;
  }
  return out;
}

std::string nameOf(const std::string& description, uint32_t capacity = deviceNameCapacity) {
  char name[deviceNameCapacity + 16];
  std::memset(name, 0x5A, sizeof name);
  nameFromDescription(description.c_str(), name, capacity);
  for (std::size_t i = capacity; i < sizeof name; ++i) {
    if (name[i] != 0x5A) check(false, "nothing is written beyond the capacity of " + std::to_string(capacity));
  }
  return name;
}

struct ConversionCase {
  const char* what;
  std::string description;
  std::string name;
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

int main() {
  std::printf("ANSI code page: %u\n", GetACP());
  check(GetACP() == 1252, "the ANSI code page is 1252");

  const ConversionCase cases[] = {
      {"e acute", "Souris \xE9l\xE9gante", "Souris \xC3\xA9l\xC3\xA9gante"},
      {"0x80, the euro sign", "\x80", "\xE2\x82\xAC"},
      {"0x81, unassigned, as U+0081", "\x81", "\xC2\x81"},
      {"0x9F, Y diaeresis", "\x9F", "\xC5\xB8"},
      {"255 bytes of 0xFF", std::string(255, '\xFF'), repeated("\xC3\xBF", 255)},
      {"indirect", "@m.inf,%k%;Souris \xE0 molette", "Souris \xC3\xA0 molette"},
  };
  for (const ConversionCase& c : cases) {
    std::string name = nameOf(c.description);
    if (name.size() <= 32) std::printf("%s: %s\n", c.what, hex(name).c_str());
    checkText(hex(name), hex(c.name), c.what);
  }

  // Bounded: longer text than the conversion takes gives the default; a small destination
  // takes only the whole characters that fit.
  checkText(nameOf(std::string(600, '\xFF')), "Unidentified input device", "600 bytes of 0xFF give the default");
  checkText(hex(nameOf(std::string(255, '\xFF'), 10)), hex(repeated("\xC3\xBF", 4)),
            "255 bytes of 0xFF into 10 bytes: four characters");
  char16_t units[8];
  uint32_t count = 0;
  check(!ansiToUtf16(std::string(9, '\xFF').c_str(), units, 8, count), "nine characters do not fit eight units");
  check(ansiToUtf16(std::string(8, '\xFF').c_str(), units, 8, count) && count == 8, "eight characters fit");
  return finish("code page harness");
}
