// The Utilities window's part of the demo tour.
#pragma once

#include <windows.h>

#include <string>

// Opens the Utilities window from the main window, selects a system, chooses
// Burn Software with its version list open, and asks for a screenshot at
// each step through `shot`; closes the window again.
void TourUtilitiesWindow(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name));
