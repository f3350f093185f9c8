// The simulated kernel32: the module instance, critical sections and the library loader.
#include "SimWorld.h"

using namespace rawsim;

namespace {

// Finds a library whether or not it is loaded, so callers must check references themselves.
SimLibrary* findLibrary(HMODULE handle) {
  for (SimLibrary& library : world().libraries) {
    if (library.handle == handle) return &library;
  }
  return nullptr;
}

}  // namespace

// Takes no reference, so the handle is not to be paired with FreeLibrary.
HMODULE GetModuleHandleA(const char* moduleName) {
  if (enter("GetModuleHandleA", moduleName != nullptr ? moduleName : "")) return nullptr;
  if (moduleName == nullptr) return moduleInstance();
  // A module by name only while it is loaded.
  for (const SimLibrary& library : world().libraries) {
    // Only the argument is put in lower case, so the stored name must already be so.
    if (library.fileName == lowerCase(moduleName) && !library.missing && library.references > 0) return library.handle;
  }
  return nullptr;
}

// A section is known by its address alone, with its number of holds kept in the world; the
// caller's record is not touched. Initialising a live one is noted and sets its holds back to 0.
void InitializeCriticalSection(CRITICAL_SECTION* section) {
  enter("InitializeCriticalSection");
  auto& sections = world().criticalSections;
  if (sections.count(section) != 0) problem("InitializeCriticalSection of a live section");
  sections[section] = 0;
}

// Counts and never blocks. Entering twice makes 2 holds and takes two leaves, as with a real
// recursive section.
void EnterCriticalSection(CRITICAL_SECTION* section) {
  enter("EnterCriticalSection");
  auto found = world().criticalSections.find(section);
  if (found == world().criticalSections.end()) {
    problem("EnterCriticalSection of a section that is not initialised");
    return;
  }
  ++found->second;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  enter("LeaveCriticalSection");
  auto found = world().criticalSections.find(section);
  // Testing for zero here keeps an extra leave from driving the count below it.
  if (found == world().criticalSections.end() || found->second == 0) {
    problem("LeaveCriticalSection of a section that is not held");
    return;
  }
  --found->second;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  enter("DeleteCriticalSection");
  auto found = world().criticalSections.find(section);
  if (found == world().criticalSections.end()) {
    problem("DeleteCriticalSection of a section that is not initialised");
    return;
  }
  // A held section is noted but erased all the same, so its holds vanish from the world with it.
  if (found->second != 0) problem("DeleteCriticalSection of a held section");
  world().criticalSections.erase(found);
}

// Each successful load adds a reference and returns the same handle, so two loads need two calls
// of FreeLibrary.
HMODULE LoadLibraryA(const char* fileName) {
  if (enter("LoadLibraryA", fileName != nullptr ? fileName : "")) return nullptr;
  if (fileName == nullptr) return nullptr;
  for (SimLibrary& library : world().libraries) {
    if (library.fileName == lowerCase(fileName) && !library.missing) {
      ++library.references;
      return library.handle;
    }
  }
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (enter("GetProcAddress", procName != nullptr ? procName : "", module)) return nullptr;
  SimLibrary* library = findLibrary(module);
  // Asking a library that is not loaded is misuse and is noted. A function that is missing is an
  // outcome the driver has to cope with, so it gives null without a note.
  if (library == nullptr || library->references == 0) {
    problem("GetProcAddress with a module that is not loaded");
    return nullptr;
  }
  // Missing functions are kept by name alone, so the name is gone from every library at once.
  if (procName == nullptr || world().missingFunctions.count(procName) != 0) return nullptr;
  auto found = library->functions.find(procName);
  return found == library->functions.end() ? nullptr : found->second;
}

BOOL FreeLibrary(HMODULE module) {
  if (enter("FreeLibrary", "", module)) return 0;
  SimLibrary* library = findLibrary(module);
  if (library == nullptr || library->references == 0) {
    problem("FreeLibrary of a module that is not loaded");
    return 0;
  }
  // At 0 the library stays in the list: it counts as unloaded, and a later LoadLibraryA revives it
  // under the same handle. A call that enter makes fail returns earlier and keeps the reference.
  --library->references;
  return 1;
}

namespace rawsim {

// The three loader functions are not in this table; a lookup through it finds only the module and
// critical section calls.
std::map<std::string, FARPROC> kernel32Functions() {
  return {
      {"GetModuleHandleA", address(&::GetModuleHandleA)},
      {"InitializeCriticalSection", address(&::InitializeCriticalSection)},
      {"EnterCriticalSection", address(&::EnterCriticalSection)},
      {"LeaveCriticalSection", address(&::LeaveCriticalSection)},
      {"DeleteCriticalSection", address(&::DeleteCriticalSection)},
  };
}

}  // namespace rawsim
