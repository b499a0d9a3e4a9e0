#include "HistoryTour.h"

#include "UiDriver.h"
#include "resources/resource.h"

#include <commctrl.h>

#include <string>

void TourRunHistory(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name)) {
    // As the engineer's choice of the item in the system menu.
    ::PostMessageW(mainWindow, WM_SYSCOMMAND, IDM_RUN_HISTORY, 0);
    HWND history = ui::WaitForDialog("Halvern Run History", processId, 10000);
    if (history == nullptr) return;
    HWND list = ::GetDlgItem(history, IDC_HISTORY_LIST);
    ui::WaitUntil([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0; }, 5000);
    shot("run-history");
    // Down the runs to the operation that ended in an error, whose details
    // under the list give its whole reason.
    HWND details = ::GetDlgItem(history, IDC_HISTORY_DETAILS);
    const LRESULT rows = ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    ui::FocusItem(history, IDC_HISTORY_LIST);
    for (LRESULT row = 0; row < rows; ++row) {
        if (ui::GetText(details).find("Outcome: ERROR") != std::string::npos) {
            shot("run-history-error-details");
            break;
        }
        const std::string before = ui::GetText(details);
        ui::PressKey(list, VK_DOWN);
        ui::WaitUntil([&] { return ui::GetText(details) != before; }, 2000);
    }
    ui::CloseDialog(history);
}
