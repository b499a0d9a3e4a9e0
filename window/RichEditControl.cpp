#include "window/RichEditControl.h"

#include "window/Dpi.h"
#include "window/TextConversion.h"

#include <richedit.h>
#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>

namespace win {
namespace {

// Commands of the menu.
constexpr UINT kCopyCommand = 1;
constexpr UINT kSelectAllCommand = 2;

// Owns a menu made with CreatePopupMenu.
class PopupMenu {
public:
    PopupMenu() : m_menu(::CreatePopupMenu()) {}
    ~PopupMenu() {
        if (m_menu != nullptr) ::DestroyMenu(m_menu);
    }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    HMENU get() const { return m_menu; }

private:
    HMENU m_menu;
};

}  // namespace

CRichEditControl::~CRichEditControl() { CloseTheme(); }

void CRichEditControl::PreSubclassWindow() {
    // Plain text (one format for all of it) is set while the control is
    // still empty, as it must be.
    Send(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_SINGLECODEPAGE);
    Send(EM_SETUNDOLIMIT, 0);
    // Without a limit of its own the control takes 32,767 characters.
    Send(EM_EXLIMITTEXT, 0, INT_MAX);
}

void CRichEditControl::SetColors(COLORREF text, COLORREF background) {
    m_textColor = text;
    m_textColorSet = true;
    ApplyTextColor();
    Send(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
}

void CRichEditControl::SetTextMargins(int pixelsAt96Dpi) {
    m_marginAt96Dpi = pixelsAt96Dpi;
    ApplyTextMargins();
}

void CRichEditControl::ApplyTextMargins() const {
    if (m_marginAt96Dpi < 0 || m_hwnd == nullptr) return;
    // The control's own formatting rectangle (it does not take margins of
    // its own everywhere: EM_SETMARGINS is not always heeded), narrowed on
    // both sides within the client area (its own right edge may lie beyond).
    Send(EM_SETRECTNP, 0, 0);
    RECT own{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&own));
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const int margin = ScaleToDpi(m_marginAt96Dpi, WindowDpi(m_hwnd));
    const LONG inset = std::max<LONG>(0, own.left - client.left);
    RECT target{own.left + margin, own.top, client.right - inset - margin, client.bottom};
    target.right = std::max(target.left, target.right);
    Send(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&target));
    // Some versions place the rectangle a pixel off the one given: given
    // again, corrected by what they made of it.
    RECT made{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&made));
    const auto within2 = [](LONG a, LONG b) { return a - b <= 2 && b - a <= 2; };
    if (!::EqualRect(&made, &target) && within2(made.left, target.left) && within2(made.top, target.top) &&
        within2(made.right, target.right) && within2(made.bottom, target.bottom)) {
        RECT corrected{2 * target.left - made.left, 2 * target.top - made.top, 2 * target.right - made.right,
                       2 * target.bottom - made.bottom};
        Send(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&corrected));
    }
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void CRichEditControl::ApplyTextColor() const {
    if (!m_textColorSet) return;
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = m_textColor;
    // The text there is, and the text to come.
    Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    Send(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

std::size_t CRichEditControl::CharacterCount(std::string_view text) {
    // The text as the control is given it (ReplaceEnd), in UTF-16 units,
    // less one for each CR LF, which it keeps as one character.
    const std::wstring wide = WideFromUtf8(text);
    std::size_t lineEnds = 0;
    for (std::size_t i = 1; i < wide.size(); ++i) {
        if (wide[i - 1] == L'\r' && wide[i] == L'\n') ++lineEnds;
    }
    return wide.size() - lineEnds;
}

std::size_t CRichEditControl::GetLength() const {
    GETTEXTLENGTHEX request{};
    request.flags = GTL_NUMCHARS | GTL_PRECISE;
    request.codepage = 1200;  // UTF-16: characters, not bytes
    const LRESULT length = Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request));
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

int CRichEditControl::GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }

bool CRichEditControl::IsScrolledToBottom() const {
    // The control's own scroll bar: it scales its range down for long texts,
    // so this is read from the bar and not from EM_GETSCROLLPOS.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hwnd, SB_VERT, &bar)) return true;
    // An empty control has a range of one and no page.
    const int page = std::max(static_cast<int>(bar.nPage), 1);
    if (bar.nMax <= bar.nMin || page > bar.nMax - bar.nMin) return true;
    return bar.nPos + page >= bar.nMax;
}

void CRichEditControl::ScrollToBottom(int linesBelow) const {
    // Down by lines, as far as it goes. (Not with the scroll bar's
    // SB_BOTTOM: with it, some versions of the control show a horizontal
    // scroll bar it does not have.) Should the view not reach the bottom,
    // by as many lines as the control holds.
    if (IsScrolledToBottom()) return;
    Send(EM_LINESCROLL, 0, linesBelow);
    if (!IsScrolledToBottom()) Send(EM_LINESCROLL, 0, Send(EM_GETLINECOUNT));
}

LONG CRichEditControl::ScrollOffset() const {
    // The first character sits that far above the top of the formatting
    // rectangle.
    RECT area{};
    Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    POINTL first{};
    Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    return area.top - first.y;
}

void CRichEditControl::ReplaceEnd(std::size_t count, const std::string& text) {
    CHARRANGE selection{};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LONG length = static_cast<LONG>(std::min<std::size_t>(GetLength(), LONG_MAX));
    const LONG start = count < static_cast<std::size_t>(length) ? length - static_cast<LONG>(count) : 0;
    const bool following = IsScrolledToBottom();
    const bool caretAtEnd = selection.cpMin == length && selection.cpMax == length;
    const int firstVisible = following ? 0 : GetFirstVisibleLine();
    const LONG offset = following ? 0 : ScrollOffset();

    // Selecting the end scrolls the view there, and selecting again scrolls
    // it to the selection: unless the view follows a caret at the end (it
    // goes nowhere else then), nothing is drawn until the view is back where
    // it belongs.
    const bool detour = !(following && caretAtEnd);
    if (detour) Send(WM_SETREDRAW, FALSE);
    CHARRANGE end{start, length};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    SendText(EM_REPLACESEL, FALSE, text);

    // A caret at the end is after the new text now, at the new end.
    if (!caretAtEnd) {
        selection.cpMin = std::min(selection.cpMin, start);
        selection.cpMax = std::min(selection.cpMax, start);
        Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    }

    if (following) {
        // The new text makes at most a line of the view for each of its
        // characters (and one more for the line the end was on).
        ScrollToBottom(static_cast<int>(std::min<std::size_t>(text.size() + 1, 1 << 20)));
    } else {
        // Back to the same pixel; by whole lines should the control not go
        // exactly there.
        POINT back{0, offset};
        Send(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&back));
        const int now = GetFirstVisibleLine();
        if (now != firstVisible) Send(EM_LINESCROLL, 0, firstVisible - now);
    }
    if (detour) {
        Send(WM_SETREDRAW, TRUE);
        ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
}

LRESULT CRichEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT: {
        m_font = reinterpret_cast<HFONT>(wParam);
        const LRESULT result = Default(message, wParam, lParam);
        // A new font is a new format: the colour stays the one chosen. (A
        // new font comes with a new DPI: the margins follow it.)
        ApplyTextColor();
        ApplyTextMargins();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = Default(message, wParam, lParam);
        ApplyTextMargins();
        return result;
    }
    case WM_NCPAINT:
        if (PaintThemedBorder(reinterpret_cast<HRGN>(wParam))) return 0;
        return Default(message, wParam, lParam);
    case WM_THEMECHANGED:
        CloseTheme();
        return Default(message, wParam, lParam);
    case WM_NCDESTROY:
        CloseTheme();
        return Default(message, wParam, lParam);
    case WM_GETFONT:
        return m_font != nullptr ? reinterpret_cast<LRESULT>(m_font) : Default(message, wParam, lParam);
    case WM_CONTEXTMENU:
        ShowContextMenu(lParam);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void CRichEditControl::CloseTheme() {
    if (m_theme != nullptr) ::CloseThemeData(m_theme);
    m_theme = nullptr;
    m_themeOpened = false;
}

bool CRichEditControl::PaintThemedBorder(HRGN update) {
    if ((::GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) == 0) return false;
    if (!m_themeOpened) {
        m_themeOpened = true;
        m_theme = ::OpenThemeData(m_hwnd, L"Edit");
    }
    if (m_theme == nullptr) return false;

    RECT window{};
    ::GetWindowRect(m_hwnd, &window);
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE);
    const int edgeY = ::GetSystemMetrics(SM_CYEDGE);
    // The rest of the frame, within the border, as the control draws it.
    const RECT inner{window.left + edgeX, window.top + edgeY, window.right - edgeX, window.bottom - edgeY};
    HRGN rest = ::CreateRectRgnIndirect(&inner);
    if (rest != nullptr) {
        // `update` is in screen coordinates; 1 stands for the whole frame.
        if (reinterpret_cast<ULONG_PTR>(update) > 1) ::CombineRgn(rest, rest, update, RGN_AND);
        Default(WM_NCPAINT, reinterpret_cast<WPARAM>(rest), 0);
        ::DeleteObject(rest);
    }

    // The border, as a read-only edit control's.
    HDC dc = ::GetWindowDC(m_hwnd);
    if (dc == nullptr) return true;
    RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
    ::ExcludeClipRect(dc, edgeX, edgeY, whole.right - edgeX, whole.bottom - edgeY);
    const LONG_PTR style = ::GetWindowLongPtrW(m_hwnd, GWL_STYLE);
    const int state = !::IsWindowEnabled(m_hwnd) ? ETS_DISABLED
                      : (style & ES_READONLY) != 0 ? ETS_READONLY
                      : ::GetFocus() == m_hwnd     ? ETS_FOCUSED
                                                   : ETS_NORMAL;
    if (::IsThemeBackgroundPartiallyTransparent(m_theme, EP_EDITTEXT, state))
        ::DrawThemeParentBackground(m_hwnd, dc, &whole);
    ::DrawThemeBackground(m_theme, dc, EP_EDITTEXT, state, &whole, nullptr);
    ::ReleaseDC(m_hwnd, dc);
    return true;
}

void CRichEditControl::ShowContextMenu(LPARAM screenPoint) {
    // The menu acts on what the reader sees selected: the control takes the
    // focus, which shows its selection.
    if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
    CHARRANGE selection{};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LONG length = static_cast<LONG>(std::min<std::size_t>(GetLength(), LONG_MAX));

    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (screenPoint == -1) {
        // From the keyboard: at the caret when it is in view, otherwise at
        // the top left corner.
        POINTL caret{};
        Send(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), selection.cpMax);
        RECT client{};
        ::GetClientRect(m_hwnd, &client);
        at = {caret.x, caret.y};
        if (!::PtInRect(&client, at)) at = {client.left, client.top};
        ::ClientToScreen(m_hwnd, &at);
    }

    PopupMenu menu;
    if (menu.get() == nullptr) return;
    const bool selected = selection.cpMax > selection.cpMin;
    const bool allSelected = selection.cpMin <= 0 && selection.cpMax >= length;
    ::AppendMenuW(menu.get(), MF_STRING | (selected ? 0 : MF_GRAYED), kCopyCommand, L"&Copy");
    ::AppendMenuW(menu.get(), MF_STRING | (length > 0 && !allSelected ? 0 : MF_GRAYED), kSelectAllCommand,
                  L"Select &All");
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, m_hwnd, nullptr));
    if (chosen == kCopyCommand) {
        Send(WM_COPY);
    } else if (chosen == kSelectAllCommand) {
        CHARRANGE all{0, -1};
        Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    }
}

}  // namespace win
