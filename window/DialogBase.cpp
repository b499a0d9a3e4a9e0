/*
 * Runs dialogs from resource templates with their own message loop. DoModal creates a modeless
 * window, disables its owner, and pumps messages until EndDialog sets m_ended; it then gives the
 * owner back its input and destroys the window. DialogProc finds the object through DWLP_USER,
 * stored at WM_INITDIALOG, and passes each message to HandleMessage. HandleMessage calls the
 * virtual handlers and returns their results the way the dialog manager expects. Subclassed
 * controls get colour requests passed to them and are told of DPI changes. One process-wide hook
 * sees each dialog after it is created and before it is shown.
 */
#include "window/DialogBase.h"

#include "window/AppContext.h"
#include "window/SubclassedControl.h"
#include "window/TextConversion.h"

#include <algorithm>

namespace win {
namespace {

// One hook and context for every dialog in the process; a later SetCreatedHook replaces both.
CDialogBase::CreatedHook g_createdHook = nullptr;
void* g_createdContext = nullptr;

}  // namespace

CDialogBase::CDialogBase(UINT templateId, HWND parent) noexcept : m_templateId(templateId), m_parent(parent) {}

// DoModal clears m_hwnd after destroying its window, so this only destroys a window that is still
// open.
CDialogBase::~CDialogBase() {
    if (m_hwnd != nullptr && ::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
}

void CDialogBase::SetCreatedHook(CreatedHook hook, void* context) noexcept {
    g_createdHook = hook;
    g_createdContext = context;
}

INT_PTR CDialogBase::DoModal() {
    HWND owner = CAppContext::ResolveOwner(m_parent);
    // m_result starts at IDCANCEL, so a loop left by WM_QUIT or a GetMessage error returns
    // IDCANCEL. -1 means the window was never created.
    m_ended = false;
    m_result = IDCANCEL;
    // A Unicode window: its messages carry UTF-16 texts, whatever the
    // PC's ANSI code page lacks.
    HWND hwnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId), owner,
                                     &DialogProc, reinterpret_cast<LPARAM>(this));
    if (hwnd == nullptr) return -1;

    // Only an owner that was enabled is disabled, so the re-enabling below never enables one that
    // something else had disabled.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);
    // The hook may already end the dialog; the window is then never shown.
    if (g_createdHook != nullptr) g_createdHook(*this, g_createdContext);
    if (!m_ended) ::ShowWindow(hwnd, SW_SHOW);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg{};
    while (!m_ended) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // WM_QUIT ends this loop too. The quit code is posted again after the window is gone, so
        // the outer loop also ends.
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1) break;
        // PreTranslateMessage sees each message first, then the dialog's keyboard handling (Tab,
        // Enter, Esc) runs; only what neither takes is dispatched.
        if (!PreTranslateMessage(&msg) && !::IsDialogMessageW(hwnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // Give the owner back its input before this window goes, so the
    // activation returns to it rather than to another application.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (owner != nullptr && ::GetActiveWindow() == hwnd) ::SetActiveWindow(owner);
    ::DestroyWindow(hwnd);
    m_hwnd = nullptr;
    // Posting the quit again hands the WM_QUIT taken above on to the outer loop, which then ends
    // as well.
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    return m_result;
}

// Only sets flags; the loop in DoModal notices them and tears the window down.
void CDialogBase::EndDialog(INT_PTR result) noexcept {
    m_result = result;
    m_ended = true;
    // Wake the loop in case no other message is queued.
    if (m_hwnd != nullptr) ::PostMessageW(m_hwnd, WM_NULL, 0, 0);
}

bool CDialogBase::PreTranslateMessage(MSG*) { return false; }

// Centred on a visible, non-minimised owner, otherwise on the work area. For an owner spanning 100
// to 900 and a 400-wide window, x = 100 + (800 - 400) / 2 = 300.
void CDialogBase::CenterOnOwner() const {
    RECT window{};
    ::GetWindowRect(m_hwnd, &window);
    HWND owner = ::GetWindow(m_hwnd, GW_OWNER);
    RECT area{};
    HMONITOR monitor = ::MonitorFromWindow(owner != nullptr ? owner : m_hwnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(monitor, &info);
    if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
    else area = info.rcWork;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    // Keep the whole window on the monitor's work area.
    const RECT& work = info.rcWork;
    // When the window is wider than the work area, max wins and its left edge sits at work.left.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    ::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialogBase::OnCommand(UINT id, UINT, HWND) {
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

// Only subclassed controls answer the colour request; a null brush leaves the dialog's default
// colours.
HBRUSH CDialogBase::OnCtlColor(HDC dc, HWND control, UINT kind) {
    if (control != nullptr && control != m_hwnd && CSubclassedControl::FromHandle(control) != nullptr) {
        // message - WM_CTLCOLORMSGBOX gives the CTLCOLOR_* index, because both runs of constants
        // are in the same order.
        return reinterpret_cast<HBRUSH>(::SendMessageW(control, kReflectedCtlColor, reinterpret_cast<WPARAM>(dc), kind));
    }
    return nullptr;
}

bool CDialogBase::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void CDialogBase::TellControlsTheDpi(UINT dpi) const {
    ::EnumChildWindows(
        m_hwnd,
        [](HWND child, LPARAM lParam) -> BOOL {
            if (CSubclassedControl* control = CSubclassedControl::FromHandle(child))
                control->OnDpiChanged(static_cast<UINT>(lParam));
            return TRUE;
        },
        static_cast<LPARAM>(dpi));
}

// Messages before WM_INITDIALOG find no object and get FALSE. Exceptions are caught so none
// crosses the Win32 callback.
INT_PTR CALLBACK CDialogBase::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialogBase* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialogBase*>(lParam);
        self->m_hwnd = hwnd;
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<CDialogBase*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (self == nullptr) return FALSE;  // messages before WM_INITDIALOG
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR CDialogBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Set-up that moved or resized the window changes its rectangle, and then the window is not
    // re-centred.
    case WM_INITDIALOG: {
        RECT before{};
        ::GetWindowRect(m_hwnd, &before);
        const BOOL result = OnInitDialog();
        RECT after{};
        ::GetWindowRect(m_hwnd, &after);
        // A window that its set-up did not place opens centred.
        if (::EqualRect(&before, &after)) CenterOnOwner();
        return result;
    }
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return TRUE;
    case WM_HELP:
        return OnHelp(*reinterpret_cast<const HELPINFO*>(lParam)) ? TRUE : FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Colour replies go back directly, not through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                    message - WM_CTLCOLORMSGBOX));
    // The break lets OnMessage see WM_DPICHANGED after the controls.
    case WM_DPICHANGED:
        // Own fonts and drawing first; the layout is left to OnMessage and
        // the dialog manager below.
        TellControlsTheDpi(LOWORD(wParam));
        break;
    // OnMessage sees the window's last message, but its result is ignored. Clearing DWLP_USER
    // means any later message finds no object.
    case WM_NCDESTROY: {
        LRESULT ignored = 0;
        OnMessage(message, wParam, lParam, ignored);
        ::SetWindowLongPtrW(m_hwnd, DWLP_USER, 0);
        m_hwnd = nullptr;
        return FALSE;
    }
    default:
        break;
    }
    LRESULT result = 0;
    // An unhandled message returns FALSE, so the dialog manager's default handling applies.
    if (!OnMessage(message, wParam, lParam, result)) return FALSE;
    switch (message) {
    // These messages return their value directly from the dialog procedure; all others go through
    // DWLP_MSGRESULT.
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

// The text is converted to UTF-16, so the item shows characters the ANSI code page lacks.
void CDialogBase::SetItemText(int id, const std::string& text) const {
    ::SetDlgItemTextW(m_hwnd, id, WideFromUtf8(text).c_str());
}

}  // namespace win
