// The simulated advapi32: read-only registry keys and values under HKEY_LOCAL_MACHINE.
#include <cstring>

#include "SimWorld.h"

using namespace rawsim;

namespace {

constexpr LSTATUS accessDenied = 5;
constexpr LSTATUS invalidHandle = 6;
constexpr DWORD REG_SZ_ = 1;

// Brings a path to the form in which keys are compared: lower case, with all backslashes at the
// end removed.
std::string registryKey(const std::string& path) {
  std::string key = lowerCase(path);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

// A key exists when it is stored or is the parent of a stored key.
bool keyExists(const std::string& key) {
  for (const auto& stored : world().registry) {
    const std::string& path = stored.first;
    if (path == key) return true;
    // The character after the prefix must be a backslash, or half a name would count as a parent:
    // with software\vendor stored, software exists but software\ven does not. The size test comes
    // first so that this character is there to read.
    if (path.size() > key.size() && path.compare(0, key.size(), key) == 0 &&
        path[key.size()] == '\\') {
      return true;
    }
  }
  return false;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM desired, HKEY* result) {
  if (enter("RegOpenKeyExA", subKey != nullptr ? subKey : "", key)) return accessDenied;
  if (key != HKEY_LOCAL_MACHINE || subKey == nullptr || result == nullptr) {
    problem("RegOpenKeyExA outside HKEY_LOCAL_MACHINE or without a result");
    return invalidHandle;
  }
  // Noted as a problem only; the open still goes ahead.
  if (desired != KEY_READ) problem("RegOpenKeyExA asking for more than reading");
  std::string path = registryKey(subKey);
  if (!keyExists(path)) return ERROR_FILE_NOT_FOUND;
  HKEY opened = newHandle<HKEY>();
  // The handle stands for the path, not for a copy of the values, so a query sees the registry as
  // it is at that moment.
  world().openKeys[opened] = path;
  *result = opened;
  return ERROR_SUCCESS;
}

// Finds the path behind the handle, then the value by its lower-case name, and answers in the
// usual two steps: a call without data tells the size, a second one fetches the bytes.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
                         BYTE* data, DWORD* dataSize) {
  if (enter("RegQueryValueExA", valueName != nullptr ? valueName : "", key)) {
    // A failed read may have written to the buffer.
    if (data != nullptr && dataSize != nullptr) std::memset(data, '?', *dataSize);
    return accessDenied;
  }
  auto open = world().openKeys.find(key);
  if (open == world().openKeys.end()) {
    problem("RegQueryValueExA with a key that is not open");
    return invalidHandle;
  }
  if (reserved != nullptr) problem("RegQueryValueExA with a reserved argument");
  auto values = world().registry.find(open->second);
  // A key that exists only as the parent of a stored one can be opened but has no values, so each
  // query on it ends here.
  if (values == world().registry.end()) return ERROR_FILE_NOT_FOUND;
  // A null name is looked up as the empty name.
  auto value = values->second.find(lowerCase(valueName != nullptr ? valueName : ""));
  if (value == values->second.end()) return ERROR_FILE_NOT_FOUND;
  const std::string& bytes = value->second;
  // Counts the bytes as stored; a terminator is included only if it was stored with them.
  DWORD needed = static_cast<DWORD>(bytes.size());
  // Set before the size is looked at, so the type is also known after a size query or a buffer
  // that is too small.
  if (type != nullptr) *type = REG_SZ_;
  if (dataSize == nullptr) return ERROR_SUCCESS;
  if (data == nullptr) {
    *dataSize = needed;
    return ERROR_SUCCESS;
  }
  // A 10-byte value read into 6 bytes copies 6, sets the size to 10 and returns ERROR_MORE_DATA,
  // so the caller can retry with enough room.
  if (*dataSize < needed) {
    // What fits has been written, without a terminator.
    std::memcpy(data, bytes.data(), *dataSize);
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, bytes.data(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

// When enter makes the call fail, the key stays open and still counts as such.
LSTATUS RegCloseKey(HKEY key) {
  if (enter("RegCloseKey", "", key)) return invalidHandle;
  if (world().openKeys.erase(key) == 0) {
    problem("RegCloseKey with a key that is not open");
    return invalidHandle;
  }
  return ERROR_SUCCESS;
}

namespace rawsim {

// Names are matched with their case, so each must be spelled exactly as the driver asks for it.
std::map<std::string, FARPROC> advapi32Functions() {
  return {
      {"RegOpenKeyExA", address(&::RegOpenKeyExA)},
      {"RegQueryValueExA", address(&::RegQueryValueExA)},
      {"RegCloseKey", address(&::RegCloseKey)},
  };
}

}  // namespace rawsim
