// Drives real windows from a test thread, as a user would: finds dialogs and
// message boxes, types into controls, moves the focus, clicks, answers.
//
// Everything that may open a modal window (clicks, selections, keys) is
// posted, so the driver never blocks on the window's thread; reads and text
// changes are sent. Every wait has a time-out.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

constexpr DWORD kDefaultTimeoutMs = 15000;

// Polls `condition` every 20 ms until it holds or the time-out passes.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDefaultTimeoutMs);

// Visible top-level windows of a process (0: this process) whose class is
// the dialog class "#32770".
std::vector<HWND> DialogWindows(DWORD processId = 0);

// The first visible dialog of the process with this caption, or null after the time-out.
HWND WaitForDialog(const std::string& caption, DWORD processId = 0, DWORD timeoutMs = kDefaultTimeoutMs);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;
    bool hasIcon = false;
    std::vector<std::string> buttons;  // texts of the push buttons, in window order
};

// A message box of the process: a dialog with a static text and no edit or
// combo box, other than the windows in `ignore`. Empty hwnd after the time-out.
MessageBoxInfo WaitForMessageBox(DWORD processId = 0, DWORD timeoutMs = kDefaultTimeoutMs,
                                 const std::vector<HWND>& ignore = {});
MessageBoxInfo ReadMessageBox(HWND box);
// Presses a message-box button by command id (IDOK, IDYES, IDNO...) and waits
// for the box to go.
bool AnswerMessageBox(HWND box, int commandId);
// True when no message box of the process appears within `waitMs`.
bool NoMessageBoxWithin(DWORD waitMs, DWORD processId = 0, const std::vector<HWND>& ignore = {});

// Texts in and out of the driver are UTF-8, as everywhere in the program.
std::string GetText(HWND window);
// The text of the tooltip that the tooltip window of the control's thread
// shows for the control (a tool named by the control's window); nothing when
// no tooltip has the control as a tool.
std::optional<std::string> ToolTipText(HWND control);
std::string GetItemText(HWND dialog, int id);
// `text` with every line end as CR LF: CR LF stays, a CR or LF alone becomes
// CR LF.
std::string WithCrLf(const std::string& text);
// A control's text with CR LF line ends, whichever line ends the control
// gives (a rich edit control may end its lines with a CR alone).
std::string GetItemTextCrLf(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);
// Moves the focus to a control the way the dialog manager does (WM_NEXTDLGCTL).
void FocusItem(HWND dialog, int id);
// The same, posted: for a move whose handling may open a message box.
void PostFocusItem(HWND dialog, int id);
HWND FocusedItem(HWND dialog);
// A mouse click on a control: it takes the focus, then reports its click.
void ClickItem(HWND dialog, int id);
// A key pressed and released on the window (posted through the queue).
void PressKey(HWND window, UINT virtualKey);

std::vector<std::string> ComboItems(HWND dialog, int id);
int ComboSelection(HWND dialog, int id);
std::string ComboSelectedText(HWND dialog, int id);
// Selects the item with exactly this text and notifies the dialog (CBN_SELCHANGE).
bool SelectComboItem(HWND dialog, int id, const std::string& text);

// A pop-up menu of the process while it is shown: its window and its items.
struct PopupMenuInfo {
    HWND hwnd = nullptr;
    struct Item {
        std::string text;  // with its & marks
        bool enabled = false;
    };
    std::vector<Item> items;
};
// The first visible pop-up menu of the process; empty hwnd after the time-out.
PopupMenuInfo WaitForPopupMenu(DWORD processId = 0, DWORD timeoutMs = kDefaultTimeoutMs);
// Chooses the item at `position` from the keyboard (arrow keys, then Enter)
// and waits until the menu has gone.
bool ChoosePopupMenuItem(const PopupMenuInfo& menu, int position);

// The text on the clipboard (its UTF-16 form, in UTF-8), empty when there is none; and an
// empty clipboard.
std::string ClipboardText();
bool EmptyTheClipboard();

// Posts the cancel command and waits until the window is gone.
bool CloseDialog(HWND dialog, DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace ui
