// The application icon (resource 128) as the windows show it: a large
// and a small copy, owned by the window.
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

struct AppIcons {
    AppIcons();
    // Sets both icons on `window` (WM_SETICON).
    void SetOn(HWND window) const;

    win::UniqueIcon largeIcon;
    win::UniqueIcon smallIcon;
};
