/*
 * Shows a control's help text, taken from the string resource with the control's identifier, in a
 * popup below a screen point. HTML Help's text popup is tried first, through an entry point looked
 * up once in its control library; when that library or entry is missing, or it shows nothing, a
 * window of this program's own class shows the same text. Show closes any earlier own popup before
 * either path. The own window reaches the object through the pointer passed at creation and uses
 * the text, font, brush and DPI-scaled margins that ShowOwnPopup stored in it. The window destroys
 * itself on the next click, key, focus loss or capture loss, and clears m_hwnd as it goes, so
 * Close and the destructor act only while it is open.
 */
#include "utilities/CHelpPopup.h"

#include "window/Dpi.h"
#include "shared/SystemLibrary.h"
#include "window/ResourceString.h"
#include "window/TextConversion.h"

#include <htmlhelp.h>

namespace {

// HTML Help's text popup description, with UTF-16 texts whatever the
// character set of the build.
struct TextPopup {
    // Fields in the order of HTML Help's HH_POPUP, so the library reads this structure in its
    // place; cbStruct must hold the structure's size.
    int cbStruct;
    HINSTANCE hinst;
    UINT idString;
    const wchar_t* pszText;
    POINT pt;
    COLORREF clrForeground;
    COLORREF clrBackground;
    RECT rcMargins;
    const wchar_t* pszFont;
};

using HtmlHelpFunction = HWND(WINAPI*)(HWND, const wchar_t*, UINT, DWORD_PTR);

// The window class of the popup, as Windows takes it.
const std::wstring& WindowClassName()
{
    // Built once and kept for the program's life, so the pointer handed to RegisterClassExW and
    // CreateWindowExW stays valid.
    static const std::wstring name = WideFromUtf8(CHelpPopup::kWindowClass);
    return name;
}

// HtmlHelpW of the HTML Help control library, loaded at the first request.
// After a failed load the library is not looked for again.
HtmlHelpFunction HtmlHelpEntry()
{
    static win::UniqueModule library;
    static HtmlHelpFunction entry = nullptr;
    static bool tried = false;
    // The flag is set before the load, so a failed load is not retried on later calls; the module
    // stays loaded so that the entry point stays valid.
    if (!tried) {
        tried = true;
        library.reset(LoadSystemLibrary("hhctrl.ocx"));
        if (library)
            entry = reinterpret_cast<HtmlHelpFunction>(
                reinterpret_cast<void*>(::GetProcAddress(library.get(), "HtmlHelpW")));
    }
    return entry;
}

constexpr int kPopupPointSize = 9;
// At 96 DPI, scaled to the owner window's DPI: room between the border and
// the text (HTML Help's default margins), and the widest text line before it
// wraps.
constexpr int kMarginX = 8;
constexpr int kMarginY = 6;
constexpr int kMaxTextWidth = 320;

}  // namespace

CHelpPopup::~CHelpPopup() { Close(); }

std::string CHelpPopup::LoadHelpText(int controlId)
{
    // String resource identifiers are 16-bit; a zero, negative or larger id gives an empty text,
    // so Show returns false.
    if (controlId <= 0 || controlId > 0xFFFF)
        return {};
    return win::LoadResourceString(static_cast<UINT>(controlId));
}

bool CHelpPopup::Show(HWND owner, int controlId, POINT at)
{
    const std::string text = LoadHelpText(controlId);
    if (text.empty())
        return false;
    // Closing first keeps at most one own popup per object, whichever path shows the new text.
    Close();

    if (HtmlHelpFunction htmlHelp = HtmlHelpEntry()) {
        const std::wstring wideText = WideFromUtf8(text);
        TextPopup popup{};
        popup.cbStruct = sizeof popup;
        popup.pszText = wideText.c_str();
        popup.pt = at;
        popup.clrForeground = kTextColor;
        popup.clrBackground = kBackgroundColor;
        // -1 in each margin asks HTML Help for its default margins.
        popup.rcMargins = {-1, -1, -1, -1};
        popup.pszFont = L"Arial, 9, ascii, Bold, , ";
        // A null window means HTML Help showed nothing, so the own window is used instead.
        if (htmlHelp(nullptr, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)) != nullptr)
            return true;
    }
    return ShowOwnPopup(owner, text, at);
}

void CHelpPopup::Close() noexcept
{
    if (m_hwnd != nullptr)
        ::DestroyWindow(m_hwnd);
}

bool CHelpPopup::ShowOwnPopup(HWND owner, const std::string& text, POINT at)
{
    // Registered once per process; a failed registration is kept as 0, so every later call returns
    // false.
    static const ATOM windowClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = &CHelpPopup::WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = WindowClassName().c_str();
        return ::RegisterClassExW(&wc);
    }();
    if (windowClass == 0)
        return false;

    m_text = WideFromUtf8(text);
    // Drawn at the DPI of the window that asked for help.
    const UINT dpi = win::WindowDpi(owner);
    m_marginX = win::ScaleToDpi(kMarginX, dpi);
    m_marginY = win::ScaleToDpi(kMarginY, dpi);
    LOGFONTW font{};
    // A negative height asks for a character height; 9 points at 96 DPI gives MulDiv(9, 96, 72) =
    // 12, so -12, and at 144 DPI gives -18.
    font.lfHeight = -::MulDiv(kPopupPointSize, static_cast<int>(dpi), 72);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = ANSI_CHARSET;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    m_font.reset(::CreateFontIndirectW(&font));
    m_background.reset(::CreateSolidBrush(kBackgroundColor));

    // With DT_CALCRECT, DrawTextW wraps at this right edge and sets right and bottom to the text's
    // extent; at 192 DPI it wraps at 640 pixels.
    RECT textRect{0, 0, win::ScaleToDpi(kMaxTextWidth, dpi), 0};
    HDC screen = ::GetDC(nullptr);
    {
        win::ScopedSelectObject select(screen, m_font.get());
        ::DrawTextW(screen, m_text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    ::ReleaseDC(nullptr, screen);

    // The client area is the text plus a margin on each side; AdjustWindowRectEx grows it by the
    // border of the same styles CreateWindowExW gets.
    RECT frame{0, 0, textRect.right + 2 * m_marginX, textRect.bottom + 2 * m_marginY};
    ::AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    // Below the mouse position with its top edge centred on it, as HTML Help
    // places a text popup, kept on the screen it is on.
    int x = at.x - width / 2;
    int y = at.y;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Right and bottom edges are clamped before left and top, so on a work area smaller than the
    // popup its top-left stays visible; a 300-wide popup at x 1900 with the work area's right edge
    // at 1920 starts at 1750, then moves to 1620.
    if (::GetMonitorInfoW(::MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& area = monitor.rcWork;
        if (x + width > area.right) x = area.right - width;
        if (y + height > area.bottom) y = area.bottom - height;
        if (x < area.left) x = area.left;
        if (y < area.top) y = area.top;
    }

    // Passing `this` lets WindowProc store the object at WM_NCCREATE.
    m_hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WindowClassName().c_str(), m_text.c_str(),
                               WS_POPUP | WS_BORDER, x, y, width, height, owner, nullptr, ::GetModuleHandleW(nullptr),
                               this);
    if (m_hwnd == nullptr)
        return false;
    ::ShowWindow(m_hwnd, SW_SHOW);
    ::SetFocus(m_hwnd);
    ::SetCapture(m_hwnd);
    return true;
}

void CHelpPopup::Paint()
{
    win::PaintContext paint(m_hwnd);
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    ::FillRect(paint.dc(), &client, m_background.get());
    RECT textRect{client.left + m_marginX, client.top + m_marginY, client.right - m_marginX,
                  client.bottom - m_marginY};
    win::ScopedSelectObject select(paint.dc(), m_font.get());
    ::SetBkMode(paint.dc(), TRANSPARENT);
    ::SetTextColor(paint.dc(), kTextColor);
    ::DrawTextW(paint.dc(), m_text.c_str(), -1, &textRect, DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CALLBACK CHelpPopup::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages before WM_NCCREATE find no pointer and get default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CHelpPopup*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_PAINT:
        self->Paint();
        return 0;
    // Paint fills the whole client area itself, so no separate erase is needed.
    case WM_ERASEBKGND:
        return 1;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(self->m_font.get());
    // The next click or key, anywhere, closes the popup.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS:
        // Capture moving to the popup itself leaves it open; any other capture change closes it.
        if (message != WM_CAPTURECHANGED || reinterpret_cast<HWND>(lParam) != hwnd)
            ::DestroyWindow(hwnd);
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Once this has run, later messages and Close no longer reach the window through the
        // object.
        self->m_hwnd = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}
