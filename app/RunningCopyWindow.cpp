#include "app/RunningCopyWindow.h"

namespace {

const wchar_t* const kMainWindowProperty = L"TarselInstallUtility.MainWindow";

BOOL CALLBACK FindMarkedWindow(HWND window, LPARAM found) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == ::GetCurrentProcessId() || ::GetPropW(window, kMainWindowProperty) == nullptr) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

bool IsOwnedBy(HWND window, HWND owner) {
    for (HWND above = ::GetWindow(window, GW_OWNER); above != nullptr; above = ::GetWindow(above, GW_OWNER))
        if (above == owner) return true;
    return false;
}

struct WindowInUseSearch {
    HWND mainWindow = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK FindWindowInUse(HWND window, LPARAM search) {
    auto& state = *reinterpret_cast<WindowInUseSearch*>(search);
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || !IsOwnedBy(window, state.mainWindow)) return TRUE;
    state.found = window;
    return FALSE;
}

// The window the user works in: the main window, or, while it waits for a
// window of its own (disabled under a modal one), the frontmost enabled
// window it owns, directly or through others.
HWND WindowInUse(HWND mainWindow) {
    if (::IsWindowEnabled(mainWindow)) return mainWindow;
    WindowInUseSearch search{mainWindow, nullptr};
    // Top-level windows come front to back.
    ::EnumWindows(&FindWindowInUse, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr ? search.found : mainWindow;
}

}  // namespace

void MarkRunningCopyWindow(HWND mainWindow) {
    ::SetPropW(mainWindow, kMainWindowProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

void UnmarkRunningCopyWindow(HWND mainWindow) { ::RemovePropW(mainWindow, kMainWindowProperty); }

HWND FindRunningCopyWindow() {
    HWND found = nullptr;
    ::EnumWindows(&FindMarkedWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void BringRunningCopyToFront(HWND mainWindow) {
    // Only a minimised window is restored: one the user has placed stays so.
    if (::IsIconic(mainWindow)) ::ShowWindow(mainWindow, SW_RESTORE);
    HWND working = WindowInUse(mainWindow);
    // This copy, which the user has just answered, may hand the front on to
    // the first; the first may then also bring forward what it opens next.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(mainWindow, &processId);
    ::AllowSetForegroundWindow(processId);
    ::SetForegroundWindow(working);
}
