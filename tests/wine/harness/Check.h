// The verdict of one harness run. Every failed check prints one line naming what was
// expected; finish() prints the tally and gives the process exit status.
#ifndef TESTS_WINE_HARNESS_CHECK_H
#define TESTS_WINE_HARNESS_CHECK_H

#include <string>

void check(bool ok, const std::string& what);

// Compares two texts and shows both when they differ.
void checkText(const std::string& actual, const std::string& expected, const std::string& what);

// Prints "<harness>: N checks, M failed" and returns 0 when nothing failed, else 1.
int finish(const char* harness);

#endif
