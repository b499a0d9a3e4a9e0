/*
 * Keeps an edit control's own font in step with its style bits, height and window DPI. ApplyFont
 * builds the font from the font the control uses now and hands it over with WM_SETFONT; it is
 * called from SetFontStyle, PreSubclassWindow and WM_CREATE. OnDpiChanged rescales the last own
 * font from the height and DPI recorded when ApplyFont made it. m_font owns the font and is
 * released only after the window's final message.
 */
#include "controls/CStyledEdit.h"

void CStyledEdit::SetFontStyle(unsigned int addStyle, unsigned int removeStyle, bool redraw) {
    m_nAddStyle = addStyle;
    m_nRemoveStyle = removeStyle;
    // IsWindow guards against a handle whose window is gone.
    if (m_hwnd != nullptr && ::IsWindow(m_hwnd)) ApplyFont(redraw);
}

void CStyledEdit::OnDpiChanged(UINT dpi) {
    m_nDpi = dpi;
    if (!m_font || m_hwnd == nullptr) return;  // the dialog's font, which the dialog manager rescales
    LOGFONTW font{};
    if (::GetObjectW(m_font.get(), sizeof(font), &font) == 0) return;
    // The height is scaled from the recorded height and DPI, not the current font, so repeated
    // changes add no rounding: -12 at 96 DPI becomes -18 at 144.
    font.lfHeight = ::MulDiv(m_nOwnFontHeight, static_cast<int>(dpi), static_cast<int>(m_nOwnFontDpi));
    win::UniqueFont made(::CreateFontIndirectW(&font));
    if (!made) return;
    // The new font is given to the control before the move releases the old one.
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    m_font = std::move(made);
}

void CStyledEdit::PreSubclassWindow() {
    m_nDpi = win::WindowDpi(m_hwnd);
    ApplyFont(false);
    CSubclassedControl::PreSubclassWindow();
}

LRESULT CStyledEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT created = Default(message, wParam, lParam);
        if (created == -1) return -1;
        m_nDpi = win::WindowDpi(m_hwnd);
        ApplyFont(false);
        return created;
    }
    case WM_NCDESTROY: {
        const LRESULT result = Default(message, wParam, lParam);
        // The window no longer uses the font.
        m_font.reset();
        return result;
    }
    default:
        return Default(message, wParam, lParam);
    }
}

void CStyledEdit::ApplyFont(bool redraw) {
    if (m_hwnd == nullptr) return;
    // With nothing to change, only an own font already made is sent again.
    if (m_nAddStyle == 0 && m_nRemoveStyle == 0 && m_nFontHeight == 0) {
        if (m_font) Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), redraw ? TRUE : FALSE);
        return;
    }

    // An own font is preferred, so new bits build on earlier changes.
    HFONT current = m_font ? m_font.get() : reinterpret_cast<HFONT>(Send(WM_GETFONT));
    if (current == nullptr) return;  // the control draws with the system font: nothing to start from
    LOGFONTW font{};
    if (::GetObjectW(current, sizeof(font), &font) == 0) return;

    if (m_nAddStyle & FS_BOLD) font.lfWeight = FW_BOLD;
    if (m_nAddStyle & FS_ITALIC) font.lfItalic = TRUE;
    if (m_nAddStyle & FS_UNDERLINE) font.lfUnderline = TRUE;
    if (m_nAddStyle & FS_STRIKEOUT) font.lfStrikeOut = TRUE;
    if (m_nRemoveStyle & FS_BOLD) font.lfWeight = FW_NORMAL;
    if (m_nRemoveStyle & FS_ITALIC) font.lfItalic = FALSE;
    if (m_nRemoveStyle & FS_UNDERLINE) font.lfUnderline = FALSE;
    if (m_nRemoveStyle & FS_STRIKEOUT) font.lfStrikeOut = FALSE;
    // Without a height, the current font's height is kept.
    if (m_nFontHeight != 0) font.lfHeight = win::ScaleToDpi(m_nFontHeight, m_nDpi);

    win::UniqueFont made(::CreateFontIndirectW(&font));
    if (!made) return;  // the control keeps the font it has
    // These are recorded for OnDpiChanged to scale from.
    m_nOwnFontHeight = font.lfHeight;
    m_nOwnFontDpi = m_nDpi;
    win::KeepOwnFontOnDpiChange(m_hwnd);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), redraw ? TRUE : FALSE);
    // The previous own font is released only once the control no longer uses it.
    m_font = std::move(made);
}
