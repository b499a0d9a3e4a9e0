// The install windows' part of the demo tour.
#pragma once

#include <windows.h>

#include <string>

// Opens the Install, System Updates and Install Application Programs windows
// from the main window in turn, fills each in and runs its sample batch file
// from the demo install source, asking for a screenshot at each step through
// `shot`; closes each window again.
void TourInstallWindows(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name));
