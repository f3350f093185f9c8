// Binding the 22 functions by name, once per process. Binding state lives as long as the
// process, so every case runs in a fresh one.
#include "FreshProcess.h"
#include "RawInputFixture.h"

namespace {

struct BoundFunction {
  const char* library;
  const char* name;
};

const BoundFunction boundFunctions[] = {
    {"user32.dll", "GetRawInputDeviceInfoA"},   {"user32.dll", "RegisterRawInputDevices"},
    {"user32.dll", "GetRawInputDeviceList"},    {"user32.dll", "DefRawInputProc"},
    {"user32.dll", "GetRawInputBuffer"},        {"user32.dll", "GetRawInputData"},
    {"user32.dll", "CreateWindowExA"},          {"user32.dll", "RegisterClassExA"},
    {"user32.dll", "UnregisterClassA"},         {"user32.dll", "DefWindowProcA"},
    {"user32.dll", "PeekMessageA"},             {"user32.dll", "TranslateMessage"},
    {"user32.dll", "DispatchMessageA"},         {"user32.dll", "DestroyWindow"},
    {"advapi32.dll", "RegOpenKeyExA"},          {"advapi32.dll", "RegQueryValueExA"},
    {"advapi32.dll", "RegCloseKey"},            {"kernel32.dll", "GetModuleHandleA"},
    {"kernel32.dll", "InitializeCriticalSection"}, {"kernel32.dll", "EnterCriticalSection"},
    {"kernel32.dll", "LeaveCriticalSection"},   {"kernel32.dll", "DeleteCriticalSection"},
};
constexpr int boundFunctionCount = sizeof boundFunctions / sizeof boundFunctions[0];
const char* const libraries[] = {"user32.dll", "advapi32.dll", "kernel32.dll"};

std::vector<std::string> lookUps() {
  std::vector<std::string> names;
  for (const rawsim::Call& call : rawsim::calls()) {
    if (call.function == "GetProcAddress") names.push_back(call.text);
  }
  return names;
}

std::vector<std::string> loads() {
  std::vector<std::string> names;
  for (const rawsim::Call& call : rawsim::calls()) {
    if (call.function == "LoadLibraryA") names.push_back(call.text);
  }
  return names;
}

std::vector<std::string> allNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(boundFunctions[i].name);
  return names;
}

void startWithMice() {
  rawsim::reset();
  rawsim::addMouse(hidMouseName(0));
  rawsim::addMouse(hidMouseName(1));
}

TEST(Binding, LooksTheFunctionsUpInOrderOncePerProcess) {
  expectInFreshProcess([] {
    FreshChecks checks;
    startWithMice();
    checks.expect(pointerInit() == 2, "init finds the mice");
    checks.expect(lookUps() == allNames(boundFunctionCount), "the 22 in order");
    checks.expect(loads() == std::vector<std::string>(std::begin(libraries), std::end(libraries)),
                  "the three libraries in order");
    for (const char* library : libraries) {
      checks.expect(rawsim::libraryReferences(library) == 1, std::string(library) + " stays loaded");
    }
    pointerQuit();
    rawsim::clearCalls();
    checks.expect(pointerInit() == 2, "init again");
    checks.expect(loads().empty() && lookUps().empty(), "nothing bound again");
    pointerQuit();
    checks.expect(rawsim::leftovers().empty(), "nothing left: " + rawsim::leftovers());
    return checks.failures();
  });
}

class MissingFunction : public ::testing::TestWithParam<int> {};

TEST_P(MissingFunction, FailsInitAndALaterInitBindsAgain) {
  const int missing = GetParam();
  expectInFreshProcess([missing] {
    FreshChecks checks;
    const BoundFunction& function = boundFunctions[missing];
    startWithMice();
    rawsim::setFunctionMissing(function.name);

    checks.expect(pointerInit() == 0, "init finds nothing");
    checks.expect(lookUps() == allNames(missing + 1), "looked up up to the missing one");
    checks.expect(rawsim::leftovers().empty(), "nothing held: " + rawsim::leftovers());
    checks.expect(rawsim::callCount("GetRawInputDeviceList") == 0, "no device listed");
    // The library lacking the function is released; those before it stay loaded.
    bool before = true;
    for (const char* library : libraries) {
      bool isThisOne = std::string(library) == function.library;
      int expected = before && !isThisOne ? 1 : 0;
      checks.expect(rawsim::libraryReferences(library) == expected,
                    std::string(library) + " references");
      if (isThisOne) before = false;
    }

    rawsim::reset();
    rawsim::addMouse(hidMouseName(0));
    checks.expect(pointerInit() == 1, "a later init binds");
    checks.expect(lookUps() == allNames(boundFunctionCount), "from the start");
    pointerQuit();
    checks.expect(rawsim::problems().empty(), "no misuse");
    return checks.failures();
  });
}

INSTANTIATE_TEST_SUITE_P(EachOfTheTwentyTwo, MissingFunction,
                         ::testing::Range(0, boundFunctionCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(boundFunctions[info.param].name);
                         });

class MissingLibrary : public ::testing::TestWithParam<int> {};

TEST_P(MissingLibrary, FailsInitAndALaterInitBindsAgain) {
  const int missing = GetParam();
  expectInFreshProcess([missing] {
    FreshChecks checks;
    startWithMice();
    rawsim::setLibraryMissing(libraries[missing]);

    checks.expect(pointerInit() == 0, "init finds nothing");
    checks.expect(loads() == std::vector<std::string>(libraries, libraries + missing + 1),
                  "loaded up to the missing one");
    checks.expect(rawsim::leftovers().empty(), "nothing held: " + rawsim::leftovers());

    rawsim::reset();
    rawsim::addMouse(hidMouseName(0));
    checks.expect(pointerInit() == 1, "a later init binds");
    pointerQuit();
    return checks.failures();
  });
}

INSTANTIATE_TEST_SUITE_P(EachLibrary, MissingLibrary, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = libraries[info.param];
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
