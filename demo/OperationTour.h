// The demo tour's operation runs in the Utilities window.
#pragma once

#include <windows.h>

#include <string>

// Opens the Utilities window from the main window, selects the demo system
// and runs three sample operations, asking for a screenshot through `shot`
// while each runs and at its end: Get Version to "OPERATION COMPLETED", Get
// Revision to "OPERATION ERROR", and Tieline Display, which never answers,
// to the time-out's failure text. Closes the window again.
void TourOperationRuns(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name));
