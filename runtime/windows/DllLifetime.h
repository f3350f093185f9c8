// Why the DLL is being detached, for the static destructors that run then.
#ifndef RUNTIME_WINDOWS_DLLLIFETIME_H
#define RUNTIME_WINDOWS_DLLLIFETIME_H

// True while the destructors run because the process ends; false while they run because the
// DLL is unloaded (FreeLibrary) and the process goes on.
bool processIsEnding();

#endif
