// How a second copy of the program finds the main window of the copy that
// runs, to bring it to the front: the main window carries a property of a
// fixed name, which any process of the desktop can look for.
#pragma once

#include <windows.h>

// Marks `mainWindow` as the main window of a running copy, or takes the mark
// off (before the window goes).
void MarkRunningCopyWindow(HWND mainWindow);
void UnmarkRunningCopyWindow(HWND mainWindow);

// The marked main window of another process on this desktop, or null.
HWND FindRunningCopyWindow();

// Restores `mainWindow` when it is minimised and brings it to the front,
// with the window it is working in (a window it waits for, such as the
// Utilities window or a message box) in front of it.
void BringRunningCopyToFront(HWND mainWindow);
