/*
 * Holds the application's name and main window for the process, and picks the owner for windows
 * opened without a parent.
 */
#include "window/AppContext.h"

namespace win {
namespace {

std::string& AppName() {
    static std::string name;
    return name;
}

HWND g_mainWindow = nullptr;

}  // namespace

void CAppContext::SetAppName(const std::string& name) { AppName() = name; }
const std::string& CAppContext::GetAppName() { return AppName(); }

void CAppContext::SetMainWindow(HWND hwnd) noexcept { g_mainWindow = hwnd; }
HWND CAppContext::GetMainWindow() noexcept { return g_mainWindow; }

HWND CAppContext::ResolveOwner(HWND parent) noexcept {
    if (parent != nullptr) return parent;
    // IsWindow guards against a main window handle that has already been destroyed.
    if (g_mainWindow != nullptr && ::IsWindow(g_mainWindow)) {
        HWND popup = ::GetLastActivePopup(g_mainWindow);
        return popup != nullptr ? popup : g_mainWindow;
    }
    return ::GetActiveWindow();
}

}  // namespace win
