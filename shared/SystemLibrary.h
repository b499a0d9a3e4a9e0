// Run-time libraries come from the system directory only: a library of the
// same name beside the program (a folder the program writes to) or in the
// current directory is never loaded in its place.
#pragma once

#include <windows.h>

// Loads the system library `name` ("PSAPI.DLL", "hhctrl.ocx") from the system
// directory; null when it is not there. The caller owns the module.
HMODULE LoadSystemLibrary(const char* name);

// Limits the libraries that the process loads by name from now on, its own
// and those its system libraries load, to the system directory. Called first
// thing at start.
void LoadLibrariesFromSystemDirectoryOnly();
