// Runs a real dialog modally on the test's thread while a driver function
// works it from a second thread, as a user at the keyboard would.
#pragma once

#include "window/DialogBase.h"

#include <windows.h>

#include <functional>

namespace ui {

// Shows `dialog` with DoModal and calls `driver` on another thread with the
// dialog's window once it exists. When the driver returns, whatever it left
// open (message boxes, nested windows, the dialog itself) is cancelled.
// Returns DoModal's result.
INT_PTR RunModal(win::CDialogBase& dialog, const std::function<void(HWND dialog)>& driver);

}  // namespace ui
