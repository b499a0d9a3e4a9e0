// The run history's part of the demo tour, its last step.
#pragma once

#include <windows.h>

#include <string>

// Opens the history window through "Run History..." in the main window's
// system menu, waits until it lists the tour's runs, asks for a screenshot of
// it through `shot` and closes it again.
void TourRunHistory(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name));
