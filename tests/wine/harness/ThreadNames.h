// The names the system keeps for this process's threads, as a debugger would show them.
#ifndef TESTS_WINE_HARNESS_THREADNAMES_H
#define TESTS_WINE_HARNESS_THREADNAMES_H

#include <string>
#include <vector>

// Every thread of this process that has a name; empty where the system keeps none.
std::vector<std::string> namedThreadsOfThisProcess();
// Whether one of them has that name.
bool threadNamed(const std::string& name);

#endif
