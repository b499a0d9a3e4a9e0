// Entry point of TarselInstallUtility.exe.
#include "app/CInstallUtilityApp.h"
#include "app/CInstanceMutex.h"
#include "shared/SystemLibrary.h"

#include <windows.h>

namespace {
// The application object, made before WinMain runs and ended when the process
// ends. It makes the single-copy guard as its last step and closes it as its
// first: while any copy holds the guard, a new copy learns that one is running.
CInstallUtilityApp theApp(kInstanceMutexName);
}  // namespace

// The command line is not read (the program takes no arguments).
int WINAPI WinMain(HINSTANCE, HINSTANCE, char*, int) {
    LoadLibrariesFromSystemDirectoryOnly();
    theApp.InitInstance();
    return 0;
}
