#include "controls/CStatusDisplay.h"

namespace {
// Kinds of control asking for colours (WM_CTLCOLOR* - WM_CTLCOLORMSGBOX);
// the others are 0 message box, 4 dialog and 6 static.
constexpr UINT kKindEdit = 1;
constexpr UINT kKindListBox = 2;
constexpr UINT kKindButton = 3;
constexpr UINT kKindScrollBar = 5;
}  // namespace

bool CStatusDisplay::ResolveColor(DWORD value, COLORREF& rgb) {
    if (value == kColorNotSet) return false;
    if ((value & 0xFF000000u) == 0x80000000u) {
        rgb = ::GetSysColor(static_cast<int>(value & 0x00FFFFFFu));
    } else {
        rgb = value & 0x00FFFFFFu;
    }
    return true;
}

void CStatusDisplay::SetTextColor(DWORD color) {
    m_clrText = color;
    if (m_hwnd != nullptr) Invalidate(true);
}

void CStatusDisplay::SetBkColor(DWORD color) {
    m_clrBk = color;
    if (m_hwnd != nullptr) Invalidate(true);
}

void CStatusDisplay::SetTextFlashColors(DWORD phase0, DWORD phase1) {
    m_clrTextFlash[0] = phase0;
    m_clrTextFlash[1] = phase1;
}

void CStatusDisplay::StartFlash(unsigned int parts, UINT interval) {
    if (parts & FLASH_TEXT) m_bFlashText = true;
    if (parts & FLASH_BK) m_bFlashBk = true;
    if (interval != 0) {
        m_nFlashInterval = interval;
        if (m_nFlashTimer != 0) StopFlashTimer();
    }
    if (m_hwnd != nullptr) StartFlashTimer();
}

void CStatusDisplay::StopFlash(unsigned int parts) {
    if (parts & FLASH_TEXT) m_bFlashText = false;
    if (parts & FLASH_BK) m_bFlashBk = false;
    if (m_nFlashTimer != 0 && !m_bFlashText && !m_bFlashBk) {
        StopFlashTimer();
        Invalidate(true);
    }
}

void CStatusDisplay::StartFlashTimer() {
    if (m_nFlashTimer != 0 || (!m_bFlashText && !m_bFlashBk)) return;
    m_nFlashTimer = ::SetTimer(m_hwnd, kFlashTimerId, m_nFlashInterval, nullptr);
}

void CStatusDisplay::StopFlashTimer() {
    if (m_nFlashTimer != 0 && m_hwnd != nullptr) ::KillTimer(m_hwnd, m_nFlashTimer);
    m_nFlashTimer = 0;
    m_nFlashPhase = 0;
}

void CStatusDisplay::OnFlashTimer() {
    if (!m_bFlashText && !m_bFlashBk) return;
    m_nFlashPhase = m_nFlashPhase == 0 ? 1 : 0;
    Invalidate(true);
}

void CStatusDisplay::PreSubclassWindow() {
    StartFlashTimer();
    CStyledEdit::PreSubclassWindow();
}

LRESULT CStatusDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case win::kReflectedCtlColor:
        return reinterpret_cast<LRESULT>(OnReflectedCtlColor(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam)));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // A child window of the control takes the control's own colours.
        return reinterpret_cast<LRESULT>(
            OnReflectedCtlColor(reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX));
    case WM_CREATE: {
        const LRESULT created = CStyledEdit::WindowProc(message, wParam, lParam);
        if (created == -1) return -1;
        StartFlashTimer();
        return created;
    }
    case WM_TIMER:
        if (m_nFlashTimer != 0 && wParam == m_nFlashTimer) {
            OnFlashTimer();
            return 0;
        }
        return Default(message, wParam, lParam);
    case WM_DESTROY:
        StopFlashTimer();
        return CStyledEdit::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY: {
        const LRESULT result = CStyledEdit::WindowProc(message, wParam, lParam);
        m_brBk.reset();
        return result;
    }
    default:
        return CStyledEdit::WindowProc(message, wParam, lParam);
    }
}

HBRUSH CStatusDisplay::OnReflectedCtlColor(HDC dc, UINT kind) {
    const DWORD textValue = m_bFlashText ? m_clrTextFlash[m_nFlashPhase] : m_clrText;
    const DWORD bkValue = m_bFlashBk ? m_clrBkFlash[m_nFlashPhase] : m_clrBk;
    COLORREF text = 0;
    COLORREF bk = 0;
    const bool hasText = ResolveColor(textValue, text);
    const bool hasBk = ResolveColor(bkValue, bk);
    if (!hasText && !hasBk) return nullptr;  // drawn as an ordinary edit control

    if (!hasBk) {
        if (kind == kKindScrollBar) return nullptr;
        bk = ::GetSysColor((kind == kKindEdit || kind == kKindListBox) ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    if (!hasText) text = ::GetSysColor(kind == kKindButton ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, bk);
    m_brBk.reset(::CreateSolidBrush(bk));
    return m_brBk.get();
}
