/*
 * Paints a label itself from stored settings: the setters only record face, height, colours and
 * flags. WindowProc routes WM_PAINT to OnPaint and answers WM_GETFONT, and both go through
 * DrawingFont, which describes the font at the window's DPI and remakes the cached font only when
 * that description changes. OnDpiChanged records the new DPI and invalidates, so the next paint
 * rescales.
 */
#include "controls/CColorLabel.h"

#include "window/AppMessageBox.h"
#include "window/Dpi.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <cstring>

void CColorLabel::SetLabelFont(std::string face, int height, COLORREF textColor, unsigned int style) {
    m_strFace = std::move(face);
    m_nHeight = height;
    m_clrText = textColor;
    SetLabelStyle(style);
}

void CColorLabel::SetLabelStyle(unsigned int style) {
    // Flags are only ever set, so a later call with fewer flags keeps the earlier ones.
    if (style & LS_BOLD) m_bBold = true;
    if (style & LS_ITALIC) m_bItalic = true;
    if (style & LS_UNDERLINE) m_bUnderline = true;
    if (style & LS_STRIKEOUT) m_bStrikeOut = true;
    if (style & LS_ANTIALIAS) m_bAntialias = true;
    m_bCenter = (style & LS_CENTER) != 0;
    // LS_CENTER | LS_RIGHT gives centre, and 0 gives left.
    m_bRight = !m_bCenter && (style & LS_RIGHT) != 0;
    m_bLeft = !m_bCenter && !m_bRight;
}

void CColorLabel::SetBkColor(COLORREF color) {
    m_clrBk = color;
    m_bHasBkColor = true;
}

void CColorLabel::OnDpiChanged(UINT dpi) {
    m_nDpi = dpi;
    Invalidate(true);
}

void CColorLabel::PreSubclassWindow() {
    // The DPI is read when the window is subclassed, so the first paint is already scaled.
    m_nDpi = win::WindowDpi(m_hwnd);
    // Clicks reach the parent as notifications.
    const LONG_PTR style = ::GetWindowLongPtrW(m_hwnd, GWL_STYLE);
    ::SetWindowLongPtrW(m_hwnd, GWL_STYLE, style | SS_NOTIFY);
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CColorLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        OnPaint();
        return 0;
    }
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(DrawingFont());
    return Default(message, wParam, lParam);
}

HFONT CColorLabel::DrawingFont() {
    LOGFONTW wanted{};
    wanted.lfHeight = win::ScaleToDpi(m_nHeight, m_nDpi);
    // Bold uses weight 900 and plain text uses 400.
    wanted.lfWeight = m_bBold ? 900 : 400;
    wanted.lfItalic = m_bItalic;
    wanted.lfUnderline = m_bUnderline;
    wanted.lfStrikeOut = m_bStrikeOut;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfOutPrecision = OUT_CHARACTER_PRECIS;
    wanted.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    wanted.lfQuality = m_bAntialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    const std::wstring face = WideFromUtf8(m_strFace);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed array, so the name stays
    // terminated and a longer face is cut.
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    // The byte comparison works because `wanted` starts zeroed on each call, so unused bytes
    // match. A DPI change alters lfHeight, and the font is made again.
    if (!m_font || std::memcmp(&wanted, &m_fontMadeFrom, sizeof wanted) != 0) {
        // A failed creation leaves m_font null, so the next call tries again.
        m_font.reset(::CreateFontIndirectW(&wanted));
        m_fontMadeFrom = wanted;
    }
    return m_font.get();
}

void CColorLabel::OnPaint() {
    const std::wstring text = WideFromUtf8(GetText());
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    // The font is fetched before painting begins, so a failure can be reported after the paint.
    HFONT font = DrawingFont();
    {
        win::PaintContext paint(m_hwnd);
        HDC dc = paint.dc();
        {
            win::UniqueBrush background(::CreateSolidBrush(m_bHasBkColor ? m_clrBk : ::GetSysColor(COLOR_BTNFACE)));
            ::FillRect(dc, &client, background.get());
        }
        ::SetTextColor(dc, m_clrText);
        ::SetBkMode(dc, TRANSPARENT);
        // Without a font, only the background is painted.
        if (font != nullptr) {
            win::ScopedSelectObject select(dc, font);
            // DT_NOPREFIX shows '&' as itself; DT_WORDBREAK wraps the text within the client area.
            const UINT align = m_bCenter ? DT_CENTER : (m_bRight ? DT_RIGHT : DT_LEFT);
            RECT area = client;
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, align | DT_NOPREFIX | DT_WORDBREAK);
        }
    }
    // Reported after the paint has ended, so the message box's own painting
    // does not find this control's update region still open.
    if (font == nullptr) win::AppMessageBox("Font could not be created!");
}
