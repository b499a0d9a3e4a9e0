#include "HistoryTour.h"

#include "UiDriver.h"
#include "resources/resource.h"

#include <commctrl.h>

void TourRunHistory(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name)) {
    // As the engineer's choice of the item in the system menu.
    ::PostMessageA(mainWindow, WM_SYSCOMMAND, IDM_RUN_HISTORY, 0);
    HWND history = ui::WaitForDialog("Halvern Run History", processId, 10000);
    if (history == nullptr) return;
    HWND list = ::GetDlgItem(history, IDC_HISTORY_LIST);
    ui::WaitUntil([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0; }, 5000);
    shot("run-history");
    ui::CloseDialog(history);
}
