/*
 * Colours, flashes, fits and explains an edit field. Colour requests reflected from the parent, or
 * sent by the control's own child windows, go to OnReflectedCtlColor, which resolves the normal or
 * the current flash-phase colours. The flash timer only flips the phase and invalidates.
 * SetFittedText stores three parts that ShowFittedText shortens to the field's width, and WM_SIZE
 * and WM_SETFONT refit them until a WM_SETTEXT from elsewhere clears m_bFitted. Every text shown
 * also goes to SetTip, which makes the tooltip on first need and adds, updates or removes the
 * field as its tool.
 */
#include "controls/CStatusDisplay.h"

#include "window/Dpi.h"
#include "window/TextConversion.h"

#include <commctrl.h>

#include <vector>

namespace {
// Kinds of control asking for colours (WM_CTLCOLOR* - WM_CTLCOLORMSGBOX);
// the others are 0 message box, 4 dialog and 6 static.
constexpr UINT kKindEdit = 1;
// Each kind is the message minus WM_CTLCOLORMSGBOX.
constexpr UINT kKindListBox = 2;
constexpr UINT kKindButton = 3;
constexpr UINT kKindScrollBar = 5;

// What takes the place of the end of a shortened value.
const wchar_t* const kEllipsis = L"...";
// Widest tooltip line at 96 DPI, in pixels: longer texts wrap.
constexpr int kTipWidth = 480;

// An empty text also counts as blank.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Where the characters of `text` start: a character outside the Basic
// Multilingual Plane (two UTF-16 units) is one.
std::vector<std::size_t> CharacterStarts(const std::wstring& text) {
    // For L"a" + a surrogate pair + L"b", the starts are {0, 1, 3}. A surrogate without its
    // partner counts as a character of its own.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        starts.push_back(at);
        if (IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1])) ++at;
    }
    return starts;
}

}  // namespace

bool CStatusDisplay::ResolveColor(DWORD value, COLORREF& rgb) {
    if (value == kColorNotSet) return false;
    // SysColorValue(COLOR_WINDOW) reads as GetSysColor(COLOR_WINDOW). Any other top byte is masked
    // off, so 0x010000FF is plain red.
    if ((value & 0xFF000000u) == 0x80000000u) {
        rgb = ::GetSysColor(static_cast<int>(value & 0x00FFFFFFu));
    } else {
        rgb = value & 0x00FFFFFFu;
    }
    return true;
}

void CStatusDisplay::SetTextColor(DWORD color) {
    m_clrText = color;
    // Without a window the colour is only stored, and it is used once colour requests arrive.
    if (m_hwnd != nullptr) Invalidate(true);
}

void CStatusDisplay::SetBkColor(DWORD color) {
    m_clrBk = color;
    if (m_hwnd != nullptr) Invalidate(true);
}

void CStatusDisplay::SetTextFlashColors(DWORD phase0, DWORD phase1) {
    m_clrTextFlash[0] = phase0;
    // No redraw happens here; the colours appear at the next phase flip.
    m_clrTextFlash[1] = phase1;
}

void CStatusDisplay::SetFittedText(const std::string& head, const std::string& value, const std::string& tail) {
    m_strHead = head;
    m_strValue = value;
    m_strTail = tail;
    m_bFitted = true;
    // Without a window the parts are only stored, and m_bFitted lets a later WM_SIZE or WM_SETFONT
    // show them.
    if (m_hwnd != nullptr) ShowFittedText();
}

void CStatusDisplay::ShowFittedText() {
    const std::wstring head = WideFromUtf8(m_strHead);
    const std::wstring value = WideFromUtf8(m_strValue);
    const std::wstring tail = WideFromUtf8(m_strTail);
    const std::wstring whole = head + value + tail;
    std::wstring shown = whole;
    RECT layout{};
    // EM_GETRECT gives the formatting rectangle, so the edit's margins are left out of the room.
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&layout));
    const int room = layout.right - layout.left;
    // If no DC is had, the whole text is shown unshortened.
    if (HDC dc = ::GetDC(m_hwnd)) {
        {
            const win::ScopedSelectObject font(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
            const auto fits = [&](const std::wstring& text) {
                SIZE extent{};
                // A failed measurement counts as not fitting.
                return ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
                       extent.cx <= room;
            };
            if (!fits(whole)) {
                // The lengths of the value's starts that end between two
                // characters, shortest first; the longest of them that fits
                // with the ellipsis is shown, or none of the value when not
                // even that fits.
                const std::vector<std::size_t> starts = CharacterStarts(value);
                const auto shortened = [&](std::size_t length) {
                    return head + value.substr(0, length) + kEllipsis + tail;
                };
                // Example: value "abcdef" with room for "abc..." but not "abcd...". low 0, high 6,
                // middle 3 fits so low becomes 3. Then middle 4 fails, so high becomes 4. The
                // search stops and "abc..." is shown. starts[0] is never measured.
                std::size_t low = 0;  // starts[low] fits, or nothing does
                std::size_t high = starts.size();
                while (high - low > 1) {
                    const std::size_t middle = low + (high - low) / 2;
                    if (fits(shortened(starts[middle])))
                        low = middle;
                    else
                        high = middle;
                }
                // An empty value has no starts and is shown as head + "..." + tail.
                shown = shortened(starts.empty() ? 0 : starts[low]);
            }
        }
        ::ReleaseDC(m_hwnd, dc);
    }
    // The flag tells WM_SETTEXT that this text is the fitted one, so m_bFitted stays set and the
    // tooltip gets the whole text instead of the shortened one.
    m_bSettingText = true;
    ::SetWindowTextW(m_hwnd, shown.c_str());
    m_bSettingText = false;
    SetTip(Utf8FromWide(whole));
}

void CStatusDisplay::SetTip(const std::string& text) {
    if (m_hwnd == nullptr) return;
    HWND owner = ::GetAncestor(m_hwnd, GA_ROOT);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // With TTF_IDISHWND the tool is the field's whole window named by uId. TTF_SUBCLASS lets the
    // tooltip watch that window's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(m_hwnd);
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    if (IsBlank(text)) {
        // The tool is removed only if it was added.
        if (m_bTipHasTool) ::SendMessageW(m_tip.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        m_bTipHasTool = false;
        return;
    }
    // A tip window destroyed elsewhere is made again.
    if (!m_tip || !::IsWindow(m_tip.get())) {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        m_tip.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr));
        // A new tooltip has no tools yet.
        m_bTipHasTool = false;
        if (!m_tip) return;  // the field goes without a tooltip
    }
    // Long texts wrap at a width of the field's DPI.
    ::SendMessageW(m_tip.get(), TTM_SETMAXTIPWIDTH, 0, win::ScaleToDpi(kTipWidth, win::WindowDpi(m_hwnd)));
    std::wstring shown = WideFromUtf8(text);
    tool.lpszText = shown.data();
    if (m_bTipHasTool) {
        ::SendMessageW(m_tip.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
        // A failed add leaves the flag false, so the next call tries to add again.
        m_bTipHasTool = ::SendMessageW(m_tip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
    }
}

void CStatusDisplay::StartFlash(unsigned int parts, UINT interval) {
    if (parts & FLASH_TEXT) m_bFlashText = true;
    if (parts & FLASH_BK) m_bFlashBk = true;
    // An interval of 0 keeps the current one. Stopping a running timer lets StartFlashTimer below
    // restart it at the new interval.
    if (interval != 0) {
        m_nFlashInterval = interval;
        if (m_nFlashTimer != 0) StopFlashTimer();
    }
    if (m_hwnd != nullptr) StartFlashTimer();
}

void CStatusDisplay::StopFlash(unsigned int parts) {
    if (parts & FLASH_TEXT) m_bFlashText = false;
    if (parts & FLASH_BK) m_bFlashBk = false;
    // The timer stops only when neither part flashes. StopFlashTimer resets the phase, so the
    // redraw shows the normal colours.
    if (m_nFlashTimer != 0 && !m_bFlashText && !m_bFlashBk) {
        StopFlashTimer();
        Invalidate(true);
    }
}

void CStatusDisplay::StartFlashTimer() {
    if (m_nFlashTimer != 0 || (!m_bFlashText && !m_bFlashBk)) return;
    // A failed SetTimer leaves 0, so a later call tries again.
    m_nFlashTimer = ::SetTimer(m_hwnd, kFlashTimerId, m_nFlashInterval, nullptr);
}

void CStatusDisplay::StopFlashTimer() {
    // The timer is killed only while a window exists, but the state is reset in any case.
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
    // This covers a window that already exists; WM_CREATE covers one created after subclassing.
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
        // A failed creation starts no timer.
        if (created == -1) return -1;
        StartFlashTimer();
        return created;
    }
    case WM_TIMER:
        // Timers other than the flash timer pass on.
        if (m_nFlashTimer != 0 && wParam == m_nFlashTimer) {
            OnFlashTimer();
            return 0;
        }
        return Default(message, wParam, lParam);
    case WM_SETTEXT: {
        const LRESULT result = CStyledEdit::WindowProc(message, wParam, lParam);
        if (!m_bSettingText) {
            // Another text: shown as it is, and whole in the tooltip.
            m_bFitted = false;
            SetTip(GetText());
        }
        return result;
    }
    case WM_SIZE:
    case WM_SETFONT: {
        const LRESULT result = CStyledEdit::WindowProc(message, wParam, lParam);
        // The fitted text is refitted to the new width or font.
        if (m_bFitted) ShowFittedText();
        return result;
    }
    case WM_DESTROY:
        StopFlashTimer();
        // The tip dies with the field. The flag is cleared so that a new window adds its tool
        // again.
        m_tip.reset();
        m_bTipHasTool = false;
        return CStyledEdit::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY: {
        const LRESULT result = CStyledEdit::WindowProc(message, wParam, lParam);
        // The brush is freed only after the window's last message, while the window may still use
        // it.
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

    // With only the text colour set, an edit asking gets COLOR_WINDOW as its background, and a
    // button asking gets COLOR_BTNFACE.
    if (!hasBk) {
        // A scroll bar without its own background is left to the system.
        if (kind == kKindScrollBar) return nullptr;
        bk = ::GetSysColor((kind == kKindEdit || kind == kKindListBox) ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    if (!hasText) text = ::GetSysColor(kind == kKindButton ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, bk);
    // Each request makes a new brush, and reset frees the one handed out before.
    m_brBk.reset(::CreateSolidBrush(bk));
    return m_brBk.get();
}
