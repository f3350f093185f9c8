// What an unload of herdbridge without Quit leaves in the process, as Wine shows it.
#ifndef TESTS_WINE_HARNESS_POINTERUNLOAD_H
#define TESTS_WINE_HARNESS_POINTERUNLOAD_H

#include <string>

// Loads the library, runs Init (expecting `mice`), unloads it without Quit and checks what
// stays: the mouse raw-input registration naming the capture window, the window and its class
// under the executable's instance. A second load's Init then finds the class taken and returns
// 0. The harness then undoes what the library left (its window procedure first, since the
// library's is gone), after which Init works again. Nothing may dispatch messages to the
// stale window meanwhile.
void checkUnloadWithoutQuit(const std::string& libraryPath, int mice);

#endif
