/*
 * Finds and drives the windows of a process from a test thread by polling. WaitUntil repeats a
 * predicate every 20 ms until a tick-count deadline, and the WaitFor functions wrap window scans
 * (EnumWindows, EnumChildWindows, FindWindowEx) in it. Message boxes are told apart from other
 * "#32770" dialogs by their child controls, then read into MessageBoxInfo. Actions that may open a
 * modal window are posted and followed by a wait for the target to go; reads and text changes are
 * sent and return once handled. Text read from windows is converted from UTF-16 to UTF-8.
 */
#include "UiDriver.h"

#include "window/TextConversion.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {
namespace {

// GetClassNameW cuts the name at 63 characters, which is enough for the short system class names
// compared below, such as "#32770".
std::string ClassOf(HWND hwnd) {
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    return Utf8FromWide(name);
}

struct ChildScan {
    std::vector<HWND> children;
};

// Returning TRUE keeps the enumeration going, so every window handed to the callback is collected.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
    reinterpret_cast<ChildScan*>(param)->children.push_back(hwnd);
    return TRUE;
}

// EnumChildWindows visits all descendants, not only direct children, so the list includes controls
// nested inside group windows.
std::vector<HWND> Children(HWND parent) {
    ChildScan scan;
    ::EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&scan));
    return scan.children;
}

struct TopScan {
    DWORD processId;
    std::vector<HWND> windows;
};

// Keeps a top-level window only when it belongs to the wanted process, is visible and has the
// dialog class; TRUE continues through all top-level windows.
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM param) {
    auto* scan = reinterpret_cast<TopScan*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == scan->processId && ::IsWindowVisible(hwnd) && ClassOf(hwnd) == "#32770") scan->windows.push_back(hwnd);
    return TRUE;
}

// No edit, combo or list box anywhere below, and at least one non-icon static with text. A dialog
// with an icon, the text "Done" and an OK button qualifies; one holding an Edit is rejected at
// once.
bool IsMessageBox(HWND hwnd) {
    bool hasText = false;
    for (HWND child : Children(hwnd)) {
        const std::string cls = ClassOf(child);
        if (cls == "Edit" || cls == "ComboBox" || cls == "ListBox") return false;
        if (cls == "Static" && !(::GetWindowLongPtrW(child, GWL_STYLE) & SS_ICON) && !GetText(child).empty())
            hasText = true;
    }
    return hasText;
}

}  // namespace

// The condition runs before the deadline is checked, so it is tried at least once even with a zero
// time-out, and once more after the last sleep.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= end) return false;
        ::Sleep(20);
    }
}

std::vector<HWND> DialogWindows(DWORD processId) {
    // A process id of 0 means the calling process.
    TopScan scan{processId == 0 ? ::GetCurrentProcessId() : processId, {}};
    ::EnumWindows(&CollectTop, reinterpret_cast<LPARAM>(&scan));
    return scan.windows;
}

// Captions must match exactly; found stays null when the wait times out.
HWND WaitForDialog(const std::string& caption, DWORD processId, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND hwnd : DialogWindows(processId)) {
                if (GetText(hwnd) == caption) {
                    found = hwnd;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Only the first non-icon static gives the text. An icon static sets hasIcon only when STM_GETICON
// returns a handle, and hidden buttons are left out.
MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    info.hwnd = box;
    info.caption = GetText(box);
    for (HWND child : Children(box)) {
        const std::string cls = ClassOf(child);
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        if (cls == "Static") {
            if (style & SS_ICON) {
                if (::SendMessageW(child, STM_GETICON, 0, 0) != 0) info.hasIcon = true;
            } else if (info.text.empty()) {
                info.text = GetText(child);
            }
        } else if (cls == "Button" && ::IsWindowVisible(child)) {
            info.buttons.push_back(GetText(child));
        }
    }
    return info;
}

// Windows in ignore are skipped, so a caller can pass boxes it already knows and wait for a new
// one; on time-out info keeps its null hwnd.
MessageBoxInfo WaitForMessageBox(DWORD processId, DWORD timeoutMs, const std::vector<HWND>& ignore) {
    MessageBoxInfo info;
    WaitUntil(
        [&] {
            for (HWND hwnd : DialogWindows(processId)) {
                if (std::find(ignore.begin(), ignore.end(), hwnd) != ignore.end()) continue;
                if (IsMessageBox(hwnd)) {
                    info = ReadMessageBox(hwnd);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return info;
}

// Posted so that the box's own modal loop handles the command. Success means the box was destroyed
// or hidden within the default time-out.
bool AnswerMessageBox(HWND box, int commandId) {
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED), 0);
    return WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
}

// Takes the full waitMs whenever no box appears.
bool NoMessageBoxWithin(DWORD waitMs, DWORD processId, const std::vector<HWND>& ignore) {
    return WaitForMessageBox(processId, waitMs, ignore).hwnd == nullptr;
}

std::string GetText(HWND window) {
    // The whole text, however long (a message pane can hold megabytes).
    const LRESULT size = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // One extra character for the terminator. A length of 5 gives a 6-character buffer; WM_GETTEXT
    // copies up to 5 characters and returns 5. If the text grows between the two messages, it is
    // cut to the first length.
    std::wstring buffer(static_cast<size_t>(size > 0 ? size : 0) + 1, L'\0');
    const LRESULT length =
        ::SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return Utf8FromWide(buffer);
}

// Looks only at tooltip windows of the control's thread. A tool matches when its uId equals the
// control's handle, and the text is read through a 1024-character buffer.
std::optional<std::string> ToolTipText(HWND control) {
    struct Search {
        HWND control;
        std::optional<std::string> text;
    } search{control, std::nullopt};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(control, nullptr),
        [](HWND window, LPARAM context) -> BOOL {
            Search& search = *reinterpret_cast<Search*>(context);
            wchar_t className[64] = L"";
            ::GetClassNameW(window, className, 64);
            if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) return TRUE;
            const LRESULT count = ::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                TTTOOLINFOW tool{};
                tool.cbSize = sizeof tool;
                if (!::SendMessageW(window, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) ||
                    tool.uId != reinterpret_cast<UINT_PTR>(search.control))
                    continue;
                wchar_t text[1024] = L"";
                tool.lpszText = text;
                ::SendMessageW(window, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
                search.text = Utf8FromWide(text);
                // FALSE stops the enumeration at the first matching tool.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

std::string GetItemText(HWND dialog, int id) { return GetText(::GetDlgItem(dialog, id)); }

// "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd": the CR of a CR LF pair writes the pair and skips its
// LF. The reserve allows for some growth.
std::string WithCrLf(const std::string& text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string GetItemTextCrLf(HWND dialog, int id) { return WithCrLf(GetItemText(dialog, id)); }

PopupMenuInfo WaitForPopupMenu(DWORD processId, DWORD timeoutMs) {
    const DWORD process = processId == 0 ? ::GetCurrentProcessId() : processId;
    PopupMenuInfo info;
    WaitUntil(
        [&] {
            // "#32768" is the menu window class; the first visible menu of the process whose
            // MN_GETHMENU returns a handle is read.
            for (HWND hwnd = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); hwnd != nullptr;
                 hwnd = ::FindWindowExW(nullptr, hwnd, L"#32768", nullptr)) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(hwnd, &pid);
                if (pid != process || !::IsWindowVisible(hwnd)) continue;
                const auto menu = reinterpret_cast<HMENU>(::SendMessageW(hwnd, MN_GETHMENU, 0, 0));
                if (menu == nullptr) continue;
                info.hwnd = hwnd;
                const int count = ::GetMenuItemCount(menu);
                for (int position = 0; position < count; ++position) {
                    wchar_t text[256] = L"";
                    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
                    const UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
                    // An item counts as enabled only when neither MF_GRAYED nor MF_DISABLED is
                    // set; separators give empty text.
                    info.items.push_back({Utf8FromWide(text), (state & (MF_GRAYED | MF_DISABLED)) == 0});
                }
                return true;
            }
            return false;
        },
        timeoutMs);
    return info;
}

bool ChoosePopupMenuItem(const PopupMenuInfo& menu, int position) {
    // The menu's own loop reads the keyboard messages of its thread.
    for (int step = 0; step <= position; ++step) PressKey(menu.hwnd, VK_DOWN);
    PressKey(menu.hwnd, VK_RETURN);
    return WaitUntil([&] { return !::IsWindow(menu.hwnd) || !::IsWindowVisible(menu.hwnd); });
}

std::string ClipboardText() {
    std::string text;
    // Another program (or the system) may hold the clipboard for a moment.
    if (!WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; }, 5000)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = Utf8FromWide(chars);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

bool EmptyTheClipboard() {
    // False when the clipboard cannot be opened within 5 s or EmptyClipboard fails.
    if (!WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; }, 5000)) return false;
    const bool emptied = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return emptied;
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void FocusItem(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, id)), TRUE);
}

// Posted, so the caller is not blocked when the focus change opens a message box.
void PostFocusItem(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, id)), TRUE);
}

// The keyboard focus of the dialog's GUI thread, or null when GetGUIThreadInfo fails.
HWND FocusedItem(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// Both clicks are posted to the control at client point (2, 2), so the control reads them in order
// from its queue.
void ClickItem(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// lParam holds repeat count 1 and the scan code in bits 16-23; key-up also sets bits 30 and 31
// (previous state down, key released).
void PressKey(HWND window, UINT virtualKey) {
    const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    ::PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    ::PostMessageW(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

// A CB_ERR length, or an item of 1024 characters or more, is kept as an empty string so that
// positions still match indexes.
std::vector<std::string> ComboItems(HWND dialog, int id) {
    HWND combo = ::GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t buffer[1024] = L"";
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
        if (length >= 0 && length < 1024)
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
        items.push_back(Utf8FromWide(buffer));
    }
    return items;
}

int ComboSelection(HWND dialog, int id) {
    return static_cast<int>(::SendMessageW(::GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

std::string ComboSelectedText(HWND dialog, int id) {
    const int index = ComboSelection(dialog, id);
    // CB_ERR (-1) means no selection and gives an empty text.
    if (index < 0) return {};
    const std::vector<std::string> items = ComboItems(dialog, id);
    return index < static_cast<int>(items.size()) ? items[index] : std::string();
}

// Takes the first exact match. CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is posted
// with the combo handle, as the dialog would get it from a user.
bool SelectComboItem(HWND dialog, int id, const std::string& text) {
    const std::vector<std::string> items = ComboItems(dialog, id);
    const auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end()) return false;
    HWND combo = ::GetDlgItem(dialog, id);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found - items.begin()), 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

// Success needs the window destroyed, not merely hidden.
bool CloseDialog(HWND dialog, DWORD timeoutMs) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return WaitUntil([&] { return !::IsWindow(dialog); }, timeoutMs);
}

}  // namespace ui
