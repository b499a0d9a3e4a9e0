#include "UtilitiesTour.h"

#include "UiDriver.h"
#include "resources/resource.h"
#include "utilities/CHelpPopup.h"

namespace {

const char* const kDemoSystem = "rova-rk701";

// Selects an entry of a combo box of the program's window and tells the
// window, as a user's choice does. The entry is found by the combo box itself:
// reading item texts across processes is not reliable under Wine.
bool SelectComboEntry(HWND dialog, int id, const char* text) {
    HWND combo = ::GetDlgItem(dialog, id);
    const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR) return false;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

// Asks for Get Version's help with F1 while the mouse is over the button, as
// an engineer would, takes a screenshot of the popup and closes it.
void TourHelpPopup(HWND utilities, void (*shot)(const std::string& name)) {
    HWND button = ::GetDlgItem(utilities, IDC_GET_VERSION);
    RECT place{};
    ::GetWindowRect(button, &place);
    ::SetCursorPos((place.left + place.right) / 2, place.bottom);
    ::SendMessageA(utilities, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
    constexpr UINT kKeyF1Message = 0x004D;  // what the F1 key sends the focused control
    ::PostMessageW(button, kKeyF1Message, 0, 0);
    HWND popup = nullptr;
    if (!ui::WaitUntil([&] { return (popup = ::FindWindowA(CHelpPopup::kWindowClass, nullptr)) != nullptr; }, 3000))
        return;
    shot("utilities-help-popup");
    ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    ui::WaitUntil([&] { return ::IsWindow(popup) == FALSE; }, 3000);
}

}  // namespace

void TourUtilitiesWindow(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name)) {
    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(IDC_UTILITIES, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(mainWindow, IDC_UTILITIES)));
    HWND utilities = ui::WaitForDialog("Halvern Utilities", processId, 10000);
    if (utilities == nullptr) {
        // Without the sample NFS server the main window says so instead.
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(processId, 2000);
        if (box.hwnd != nullptr) {
            shot("utilities-no-nfs-server");
            ui::AnswerMessageBox(box.hwnd, IDOK);
        }
        return;
    }
    shot("utilities-window");

    if (SelectComboEntry(utilities, IDC_SYSTEM_LIST, kDemoSystem)) {
        ui::WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(utilities, IDC_BURN_SOFTWARE)) != FALSE; }, 5000);
        shot("utilities-system-selected");
        TourHelpPopup(utilities, shot);

        ::PostMessageW(::GetDlgItem(utilities, IDC_BURN_SOFTWARE), BM_CLICK, 0, 0);
        ui::WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(utilities, IDC_VERSION_LIST)) != FALSE; }, 5000);
        HWND versions = ::GetDlgItem(utilities, IDC_VERSION_LIST);
        ::SendMessageA(versions, CB_SHOWDROPDOWN, TRUE, 0);
        shot("utilities-burn-software-versions");
        ::SendMessageA(versions, CB_SHOWDROPDOWN, FALSE, 0);
    }
    ui::CloseDialog(utilities);
}
