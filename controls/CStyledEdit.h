// An edit control whose font can be made bold, italic, underlined or struck
// out and given another height. Each change starts from the control's current
// font, so changes build on each other. The own font follows the window's
// DPI: when it changes, the font is made again at the new size.
#pragma once

#include "window/Dpi.h"
#include "window/SubclassedControl.h"
#include "window/UniqueHandle.h"

// Font style bits of SetFontStyle.
constexpr unsigned int FS_BOLD = 0x1;
constexpr unsigned int FS_ITALIC = 0x2;
constexpr unsigned int FS_UNDERLINE = 0x4;
constexpr unsigned int FS_STRIKEOUT = 0x8;

class CStyledEdit : public win::CSubclassedControl {
public:
    CStyledEdit() = default;
    ~CStyledEdit() override { Detach(); }

    // Replaces the bits to switch on and off; when the control exists the
    // font is applied at once (`redraw` is passed on to WM_SETFONT). A bit
    // both added and removed ends removed; bold removed means weight 400.
    void SetFontStyle(unsigned int addStyle, unsigned int removeStyle, bool redraw);

    // Makes the own font again at the new DPI (the dialog manager is told to
    // leave it alone).
    void OnDpiChanged(UINT dpi) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Makes the control's own font from its current font and the style bits
    // and height, and gives it to the control.
    void ApplyFont(bool redraw);

    win::UniqueFont m_font;
    unsigned int m_nAddStyle = 0;
    unsigned int m_nRemoveStyle = 0;
    // lfHeight of the own font at 96 DPI; 0 keeps the current height.
    int m_nFontHeight = 0;
    // The window's DPI.
    UINT m_nDpi = win::kDefaultDpi;
    // lfHeight of the own font when it was made, and the DPI it was made
    // for: a new DPI scales from these, so sizes do not drift.
    LONG m_nOwnFontHeight = 0;
    UINT m_nOwnFontDpi = win::kDefaultDpi;
};
