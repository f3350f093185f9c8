// The device helper's soak: a random script, fixed by its seed, of virtual mice and remotes
// coming and going and misbehaving for a given time, in step with the soak's JVM over the
// line channel. Returns the helper's exit status.
#ifndef TESTS_KERNEL_GUEST_SOAKSCRIPT_H
#define TESTS_KERNEL_GUEST_SOAKSCRIPT_H

int runSoak(unsigned seed, int seconds);

#endif
