/*
 * Drives the program's Install, System Updates and Install Application Programs windows from the
 * tour's own process, posting messages as a user's clicks and choices would. Each window is opened
 * from the main window and found by its caption, filled in, screenshotted through `shot` at each
 * step, and closed. The three run in a fixed order, and each stands alone: a window that does not
 * appear is skipped without stopping the rest.
 */
#include "InstallTour.h"

#include "UiDriver.h"
#include "resources/resource.h"

namespace {

using Shot = void (*)(const std::string& name);

// Selects a combo box entry of the program's window as a user's choice does
// (the combo box finds the entry itself: item texts are not read across
// processes).
bool SelectComboEntry(HWND dialog, int id, const char* text, bool notify) {
    HWND combo = ::GetDlgItem(dialog, id);
    // A start index of -1 searches the whole list from the top; CB_ERR means the text is absent,
    // so the caller skips the steps that depend on it.
    const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR) return false;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification, so the dialog learns of the choice only through this
    // posted CBN_SELCHANGE; callers sleep after it to let the window act on it.
    if (notify) ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

// Posted rather than sent, so the tour does not block while the main window runs the dialog it
// opens.
HWND OpenFromMainWindow(HWND mainWindow, int button, const char* caption, DWORD processId) {
    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(mainWindow, button)));
    return ui::WaitForDialog(caption, processId, 10000);
}

// Posted to the button itself, so the dialog runs its click handling on its own thread.
void Press(HWND dialog, int id) { ::PostMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The sample batch files show what they were given for about three seconds.
void ShootWhileTheBatchFileRuns(Shot shot, const std::string& name) {
    ::Sleep(1200);
    shot(name);
    ::Sleep(3500);
}

void TourInstallWindow(HWND mainWindow, DWORD processId, Shot shot) {
    HWND install = OpenFromMainWindow(mainWindow, IDC_INSTALL_SYSTEM, "Halvern Install", processId);
    if (install == nullptr) return;
    shot("install-window");
    ::SendMessageA(::GetDlgItem(install, IDC_CALL_LETTERS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("KXYZ"));
    // No notification here: only the selection matters before Run Install is pressed.
    if (SelectComboEntry(install, IDC_SYSTEM_TYPE, "RK7", false)) {
        shot("install-window-filled");
        Press(install, IDC_RUN_INSTALL);
        ::Sleep(1200);
        shot("install-setup-running");
        // Up to 15 seconds for the message box that ends the install run; it is answered with OK
        // so the window can be closed.
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(processId, 15000);
        if (box.hwnd != nullptr) {
            shot("install-successful");
            ui::AnswerMessageBox(box.hwnd, IDOK);
        }
    }
    ui::CloseDialog(install);
}

void TourUpdateWindow(HWND mainWindow, DWORD processId, Shot shot) {
    HWND update = OpenFromMainWindow(mainWindow, IDC_UPDATE_SYSTEM, "Halvern System Updates", processId);
    if (update == nullptr) return;
    shot("update-window");
    if (SelectComboEntry(update, IDC_UPDATE_FILTER, "RK7", true)) {
        ::Sleep(500);
        if (SelectComboEntry(update, IDC_UPDATE_SYSTEM_LIST, "rova-rk701", false)) {
            shot("update-window-rk7-system");
            Press(update, IDOK);
            ShootWhileTheBatchFileRuns(shot, "update-upgrade-running");
        }
    }
    ui::CloseDialog(update);
}

void TourInstallAppsWindow(HWND mainWindow, DWORD processId, Shot shot) {
    HWND apps = OpenFromMainWindow(mainWindow, IDC_INSTALL_APPS, "Install Application Programs", processId);
    if (apps == nullptr) return;
    shot("install-apps-window");
    if (SelectComboEntry(apps, IDC_PACKAGE_LIST, "viewer", true)) {
        ::Sleep(500);
        HWND batches = ::GetDlgItem(apps, IDC_BATCH_LIST);
        ::SendMessageA(batches, CB_SHOWDROPDOWN, TRUE, 0);
        shot("install-apps-viewer-batch-files");
        ::SendMessageA(batches, CB_SHOWDROPDOWN, FALSE, 0);
        Press(apps, IDOK);
        ShootWhileTheBatchFileRuns(shot, "install-apps-setup-running");
    }
    ui::CloseDialog(apps);
}

}  // namespace

void TourInstallWindows(HWND mainWindow, DWORD processId, Shot shot) {
    TourInstallWindow(mainWindow, processId, shot);
    TourUpdateWindow(mainWindow, processId, shot);
    TourInstallAppsWindow(mainWindow, processId, shot);
}
