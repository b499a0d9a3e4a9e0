// A static text control that paints its text in its own font, colour,
// background and alignment instead of the dialog's. The font height is given
// at 96 DPI and drawn scaled to the DPI of the label's window. WM_GETFONT
// answers with the font the text is drawn in, so that its size can be
// measured as any other control's.
#pragma once

#include "window/Dpi.h"
#include "window/SubclassedControl.h"
#include "window/UniqueHandle.h"

#include <string>

// Style flags of SetLabelStyle / SetLabelFont.
constexpr unsigned int LS_BOLD = 0x01;
constexpr unsigned int LS_ITALIC = 0x02;
constexpr unsigned int LS_UNDERLINE = 0x04;
constexpr unsigned int LS_STRIKEOUT = 0x08;
constexpr unsigned int LS_ANTIALIAS = 0x10;
constexpr unsigned int LS_CENTER = 0x20;
constexpr unsigned int LS_LEFT = 0x40;
constexpr unsigned int LS_RIGHT = 0x80;

class CColorLabel : public win::CSubclassedControl {
public:
    CColorLabel() = default;
    ~CColorLabel() override { Detach(); }

    // Face (UTF-8), height (logical units at 96 DPI), text colour, then SetLabelStyle(style).
    // Shows at the next paint.
    void SetLabelFont(std::string face, int height, COLORREF textColor, unsigned int style);
    // Turns on each font flag given (never off); alignment: centre wins over
    // right, right over left, left when neither is given.
    void SetLabelStyle(unsigned int style);
    void SetBkColor(COLORREF color);

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    bool m_bAntialias = false;
    bool m_bHasBkColor = false;
    bool m_bCenter = false;
    bool m_bLeft = true;
    bool m_bRight = false;
    std::string m_strFace = "MS Sans Serif";
    COLORREF m_clrText = RGB(0, 0, 0);
    COLORREF m_clrBk = 0;
    int m_nHeight = 8;

    // Redraws the text at the new DPI.
    void OnDpiChanged(UINT dpi) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    // The font of the fields above at the window's DPI, made when they
    // differ from those it was made with; null when it cannot be made.
    HFONT DrawingFont();

    win::UniqueFont m_font;
    LOGFONTW m_fontMadeFrom{};

    // The DPI the text is drawn at: the window's.
    UINT m_nDpi = win::kDefaultDpi;
};
