// Entry point of TarselInstallUtility.exe.
#include "app/CInstallUtilityApp.h"
#include "app/CInstanceMutex.h"
#include "shared/SystemLibrary.h"

#include <windows.h>

namespace {
// The application object, the state the windows share.
CInstallUtilityApp theApp;
// Created before WinMain runs, held until the process ends: while any copy
// holds it, a new copy learns that one is running.
CInstanceMutex g_instanceGuard(kInstanceMutexName);
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    LoadLibrariesFromSystemDirectoryOnly();
    theApp.InitInstance(g_instanceGuard);
    return 0;
}
