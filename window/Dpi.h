// The DPI a window is shown at, and sizes scaled to it.
//
// The program gives its own sizes (fonts, margins, widths) for 96 DPI, the
// 100 % scale; a window shown at another DPI draws them multiplied by its
// DPI / 96. The program is per-monitor DPI aware where Windows offers it (see
// the manifest), so each window has the DPI of the monitor it is on, and
// that DPI changes when the window moves to a monitor of another scale.
#pragma once

#include <windows.h>

namespace win {

constexpr UINT kDefaultDpi = 96;

// The DPI of the window: GetDpiForWindow where the system has it (Windows 10
// 1607 and later), otherwise the screen's (one DPI for every window).
UINT WindowDpi(HWND hwnd);

// A size given at 96 DPI, at `dpi`, rounded to the nearest whole unit.
inline int ScaleToDpi(int value, UINT dpi) { return ::MulDiv(value, static_cast<int>(dpi), static_cast<int>(kDefaultDpi)); }

// Tells the dialog manager not to hand a dialog control the dialog's new font
// when the DPI changes (Windows 10 1703 and later; nothing elsewhere): for a
// control that keeps a font of its own and rescales it itself.
void KeepOwnFontOnDpiChange(HWND control);

}  // namespace win
