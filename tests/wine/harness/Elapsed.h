// Elapsed time on the performance counter, in milliseconds.
#ifndef TESTS_WINE_HARNESS_ELAPSED_H
#define TESTS_WINE_HARNESS_ELAPSED_H

#include <windows.h>

LARGE_INTEGER counterNow();
double millisecondsSince(const LARGE_INTEGER& start);

#endif
