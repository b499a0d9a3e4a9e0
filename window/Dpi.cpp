/*
 * Reports a window's DPI and keeps a control's own font across DPI changes, calling user32 entry
 * points found at run time so the program still loads where they are absent. Each is looked up
 * once, into a function-local static.
 */
#include "window/Dpi.h"

namespace win {
namespace {

// Entry points of newer Windows versions, looked up in user32 at run time so
// that the program still starts on Windows 7.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using SetDialogControlDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);
// DCDC_DISABLE_FONT_UPDATE of DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS.
constexpr int kDisableFontUpdate = 0x0001;

template <typename Function>
Function User32Entry(const char* name) {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

}  // namespace

UINT WindowDpi(HWND hwnd) {
    static const GetDpiForWindowFunction getDpiForWindow = User32Entry<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && hwnd != nullptr) {
        const UINT dpi = getDpiForWindow(hwnd);
        // Zero means the window was not valid; the screen's DPI is used instead.
        if (dpi != 0) return dpi;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    // Without a screen DC or a positive value the result is 96.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

void KeepOwnFontOnDpiChange(HWND control) {
    static const SetDialogControlDpiChangeBehaviorFunction setBehavior =
        User32Entry<SetDialogControlDpiChangeBehaviorFunction>("SetDialogControlDpiChangeBehavior");
    // The same flag as mask and as value: only font updating is turned off.
    if (setBehavior != nullptr && control != nullptr) setBehavior(control, kDisableFontUpdate, kDisableFontUpdate);
}

}  // namespace win
