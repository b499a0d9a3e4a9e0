/*
 * Loads the program's icon resource at the system's large and small icon sizes and gives both to a
 * window through WM_SETICON.
 */
#include "shared/AppIcons.h"

#include "resources/resource.h"

namespace {

// Without LR_SHARED each load is a separate icon that its owner must destroy, which the UniqueIcon
// members take care of.
HICON LoadAppIcon(int size) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                           size, size, 0));
}

}  // namespace

AppIcons::AppIcons()
    : largeIcon(LoadAppIcon(::GetSystemMetrics(SM_CXICON))), smallIcon(LoadAppIcon(::GetSystemMetrics(SM_CXSMICON))) {}

void AppIcons::SetOn(HWND window) const {
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon.get()));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
}
