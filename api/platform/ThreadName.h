// Gives a thread of ours the name that the system's tools and debuggers show.
#ifndef API_PLATFORM_THREADNAME_H
#define API_PLATFORM_THREADNAME_H

// thread is the system's handle of the thread (a HANDLE on Windows). Where the system has no
// thread names, nothing happens.
void nameThread(void* thread, const char* name);

#endif
