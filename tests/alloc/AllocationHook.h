// Counts the heap allocations that code of chosen shared objects makes, directly or through
// the C and C++ runtime (operator new, a libc function that allocates). Replaces malloc and
// its relatives in the test program; an allocation belongs to the first frame on its stack
// that lies outside the runtime. Not for sanitizer builds, which replace malloc themselves.
#ifndef TESTS_ALLOC_ALLOCATIONHOOK_H
#define TESTS_ALLOC_ALLOCATIONHOOK_H

// Watch the loaded object containing this address (a function or data of it). False when
// no loaded object contains it.
bool watchObjectContaining(const void* address);
void unwatchObjectContaining(const void* address);

// Counting runs between start and stop, on the calling thread only.
void startCounting();
// The allocations of watched objects since startCounting.
unsigned stopCounting();

#endif
