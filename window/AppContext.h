// Process-wide facts the window layer needs: the application's name (the
// caption of its message boxes, UTF-8) and its main window (the owner of windows and
// message boxes opened without a parent).
#pragma once

#include <windows.h>

#include <string>

namespace win {

class CAppContext {
public:
    static void SetAppName(const std::string& name);
    static const std::string& GetAppName();

    static void SetMainWindow(HWND hwnd) noexcept;
    static HWND GetMainWindow() noexcept;

    // The window that a window or message box opened without a parent belongs
    // to: the popup most recently active above the main window (so a message
    // box raised from a sub-window sits on that sub-window), else the thread's
    // active window. May be null.
    static HWND ResolveOwner(HWND parent) noexcept;
};

}  // namespace win
