// Hostile device lists, device names and DeviceDesc values through Init and DeviceName:
// up to 40 devices of any type with names of any length and content (the Remote Desktop
// mouse's prefix among them), and registry values of any length, with or without a
// terminator, under the key each name leads to; names that are counted larger than they
// are copied, and lists that grow between counting and reading (read again).
//
// Properties beyond "no crash": Init counts the accepted mice as the rules give (at most
// the table's 32); DeviceName gives a name for every index below the count and null for
// every other, each valid modified UTF-8 of bounded length, the default name where no
// description fits; plain ASCII descriptions come through unchanged; after Quit the world
// holds nothing (no open key, window, class, lock or registration) and saw no misuse.
#include <jni.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "FakeJniEnv.h"
#include "FuzzInput.h"
#include "PointerExports.h"
#include "SimRawInput.h"

namespace {

constexpr std::size_t nameBound = 1024;  // longer names count as unreadable
constexpr std::size_t descriptionCapacity = 256;
constexpr std::size_t tableSize = 32;
const std::string remoteDesktopPrefix = "\\??\\Root#RDP_MOU#0000#";
const std::string remoteDesktopPrefixSinceVista = "\\\\?\\Root#RDP_MOU#0000#";
const std::string lateMouseName = "\\\\?\\HID#VID_LATE#1&1&0&0000#{late}";
const std::string defaultName = "Unidentified input device";

// The registry key a device name leads to: after its 4-character prefix, '#' as '\', up to
// the brace of the last "#{" (or the end of the text).
std::string keyPathOf(const std::string& name) {
  std::string text = name.substr(0, name.find('\0'));
  if (text.size() < 4) return std::string();
  std::size_t lastClass = text.rfind("#{");
  std::size_t end = lastClass == std::string::npos || lastClass < 4 ? text.size() : lastClass + 1;
  std::string path = "System\\CurrentControlSet\\Enum\\";
  for (std::size_t i = 4; i < end; ++i) path += text[i] == '#' ? '\\' : text[i];
  return path;
}

struct Expected {
  bool accepted;
  std::string plainName;  // when non-empty, the exact name DeviceName must give
};

bool isPlainPrintable(const std::string& text) {
  if (text.empty() || text[0] == '@') return false;
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The sim's registry compares keys without regard to case or trailing backslashes.
std::string keyOf(const std::string& path) {
  std::string key;
  for (char c : path) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

struct Listed {
  DWORD type;
  std::string name;
  std::string key;
};

Expected expectationFor(const Listed& device, const std::map<std::string, std::string>& values) {
  std::string text = device.name.substr(0, device.name.find('\0'));
  bool readable = device.name.size() + 1 < nameBound;
  bool remoteDesktop = text.compare(0, remoteDesktopPrefix.size(), remoteDesktopPrefix) == 0 ||
                       text.compare(0, remoteDesktopPrefixSinceVista.size(), remoteDesktopPrefixSinceVista) == 0;
  Expected expected{device.type == RIM_TYPEMOUSE && readable && !remoteDesktop, defaultName};
  auto value = device.key.empty() ? values.end() : values.find(keyOf(device.key));
  if (value == values.end()) return expected;
  const std::string& stored = value->second;
  if (stored.size() > descriptionCapacity) return expected;
  std::string description = stored.substr(0, stored.find('\0'));
  expected.plainName = isPlainPrintable(description) && description.size() < descriptionCapacity
                           ? description
                           : std::string();  // converted or indirect: checked for form only
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Java_Herdpoint_Quit(nullptr, nullptr);
  rawsim::reset();

  std::uint8_t setup = input.byte();
  std::size_t count = setup % 41;
  std::vector<Listed> listed;
  std::map<std::string, std::string> values;  // the last value stored under each key
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t kind = input.byte();
    DWORD type = (kind & 3) == 3 ? static_cast<DWORD>(input.byte()) : (kind & 3) == 0 ? RIM_TYPEMOUSE : kind & 3;
    std::size_t length = (kind & 4) ? input.below(nameBound + 40) : input.byte() % 64;
    std::vector<std::uint8_t> bytes = input.bytes(length);
    std::string name(bytes.begin(), bytes.end());
    if (kind & 8) name = ((kind & 128) ? remoteDesktopPrefixSinceVista : remoteDesktopPrefix) + name;
    if (kind & 16) name = "\\\\?\\HID#VID_" + name;
    Listed device{type, name, keyPathOf(name)};
    rawsim::addDevice(type, name);
    if ((kind & 32) && !device.key.empty()) {
      std::vector<std::uint8_t> value = input.bytes(input.below(descriptionCapacity + 40));
      std::string stored(value.begin(), value.end());
      if (kind & 64) stored += '\0';
      rawsim::setRegistryValue(device.key, "DeviceDesc", stored);
      values[keyOf(device.key)] = stored;
    }
    listed.push_back(device);
  }
  // A mouse attached between counting the list and reading it: the list is counted and
  // read again, with that mouse at its end. (After an empty count nothing is read.)
  bool grows = (setup & 0x80) != 0;
  if (grows) {
    rawsim::afterDeviceListCounted([] { rawsim::addMouse(lateMouseName); });
    if (!listed.empty()) listed.push_back(Listed{RIM_TYPEMOUSE, lateMouseName, keyPathOf(lateMouseName)});
  }

  std::vector<Expected> mice;
  for (const Listed& device : listed) {
    Expected expected = expectationFor(device, values);
    if (expected.accepted && mice.size() < tableSize) mice.push_back(expected);
  }

  FakeJniEnv jni;
  JNIEnv* env = jni.env();
  for (int round = 0; round < 2; ++round) {
    jint found = Java_Herdpoint_Init(env, nullptr);
    FUZZ_CHECK(found == static_cast<jint>(mice.size()));
    FUZZ_CHECK(rawsim::openKeyCount() == 0);
    for (std::size_t i = 0; i < mice.size(); ++i) {
      jstring name = Java_Herdpoint_DeviceName(env, nullptr, static_cast<jint>(i));
      FUZZ_CHECK(name != nullptr);
      std::string text = jni.text(name);
      FUZZ_CHECK(FakeJniEnv::isModifiedUtf8(text) && text.size() < 3 * descriptionCapacity);
      if (!mice[i].plainName.empty()) FUZZ_CHECK(text == mice[i].plainName);
    }
    const jint outside[] = {static_cast<jint>(mice.size()), static_cast<jint>(mice.size()) + 1, -1, 0x7FFFFFFF};
    for (jint index : outside) FUZZ_CHECK(Java_Herdpoint_DeviceName(env, nullptr, index) == nullptr);
    Java_Herdpoint_Quit(env, nullptr);
    FUZZ_CHECK(rawsim::leftovers().empty());
    // The late mouse is in the list now: a second round would list it first thing.
    if (grows) break;
  }
  FUZZ_CHECK(jni.problems().empty());
  FUZZ_CHECK(rawsim::problems().empty());
  return 0;
}
