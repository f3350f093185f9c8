// Walks the process's threads in a Toolhelp snapshot and asks each for its description;
// GetThreadDescription is looked up, as kernel32 has it only from Windows 10 1607 on.
#include "ThreadNames.h"

#include <windows.h>
#include <tlhelp32.h>

namespace {

typedef HRESULT(WINAPI* GetDescriptionFunction)(HANDLE thread, wchar_t** description);

GetDescriptionFunction getDescription() {
  FARPROC address = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription");
  return reinterpret_cast<GetDescriptionFunction>(reinterpret_cast<void (*)()>(address));
}

std::string narrow(const wchar_t* wide) {
  std::string text;
  for (; *wide != 0; ++wide) text += *wide < 0x80 ? static_cast<char>(*wide) : '?';
  return text;
}

std::string nameOf(GetDescriptionFunction get, DWORD threadId) {
  HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId);
  if (thread == nullptr) return std::string();
  wchar_t* description = nullptr;
  std::string name;
  if (SUCCEEDED(get(thread, &description)) && description != nullptr) {
    name = narrow(description);
    LocalFree(description);
  }
  CloseHandle(thread);
  return name;
}

}  // namespace

std::vector<std::string> namedThreadsOfThisProcess() {
  std::vector<std::string> names;
  GetDescriptionFunction get = getDescription();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (get == nullptr || snapshot == INVALID_HANDLE_VALUE) return names;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    std::string name = nameOf(get, entry.th32ThreadID);
    if (!name.empty()) names.push_back(name);
  }
  CloseHandle(snapshot);
  return names;
}

bool threadNamed(const std::string& name) {
  for (const std::string& named : namedThreadsOfThisProcess()) {
    if (named == name) return true;
  }
  return false;
}
