#include "OperationTour.h"

#include "UiDriver.h"
#include "resources/resource.h"

namespace {

const char* const kDemoSystem = "rova-rk701";
// The demo's configuration gives an operation three ticks of the time-out timer.
constexpr int kDemoTimerTicks = 3;
constexpr UINT_PTR kOperationTimerId = 1224;

bool SelectComboEntry(HWND dialog, int id, const char* text)
{
    HWND combo = ::GetDlgItem(dialog, id);
    const LRESULT index =
        ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR) return false;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

bool StatusStartsWith(HWND dialog, const std::string& text)
{
    return ui::GetItemText(dialog, IDC_STATUS).compare(0, text.size(), text) == 0;
}

// Chooses the operation and presses Execute Utility; true once it runs.
bool RunOperation(HWND dialog, int operationId)
{
    ::PostMessageW(::GetDlgItem(dialog, operationId), BM_CLICK, 0, 0);
    ui::WaitUntil([&] { return ::SendMessageA(::GetDlgItem(dialog, operationId), BM_GETCHECK, 0, 0) == BST_CHECKED; },
                  5000);
    ::PostMessageW(::GetDlgItem(dialog, IDC_EXECUTE), BM_CLICK, 0, 0);
    return ui::WaitUntil([&] { return StatusStartsWith(dialog, " OPERATION IN PROGRESS"); }, 5000);
}

}  // namespace

void TourOperationRuns(HWND mainWindow, DWORD processId, void (*shot)(const std::string& name))
{
    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(IDC_UTILITIES, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(mainWindow, IDC_UTILITIES)));
    HWND utilities = ui::WaitForDialog("Halvern Utilities", processId, 10000);
    if (utilities == nullptr) return;
    if (!SelectComboEntry(utilities, IDC_SYSTEM_LIST, kDemoSystem)) {
        ui::CloseDialog(utilities);
        return;
    }
    ui::WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(utilities, IDC_GET_VERSION)) != FALSE; }, 5000);

    // A run that reports progress, writes messages and succeeds.
    if (RunOperation(utilities, IDC_GET_VERSION)) {
        ui::WaitUntil([&] { return ui::GetItemTextCrLf(utilities, IDC_MESSAGES).find("Connected.") != std::string::npos; },
                      10000);
        shot("operation-in-progress");
        ui::WaitUntil([&] { return StatusStartsWith(utilities, "OPERATION COMPLETED"); }, 15000);
        shot("operation-completed");
    }

    // A run that ends in error.
    if (RunOperation(utilities, IDC_GET_REVISION)) {
        ui::WaitUntil([&] { return StatusStartsWith(utilities, "OPERATION ERROR"); }, 15000);
        shot("operation-error");
    }

    // A run that never answers. The tour does not wait the configured
    // 3 x 40 s: it delivers the time-out timer's ticks itself.
    if (RunOperation(utilities, IDC_TIELINE_DISPLAY)) {
        ui::WaitUntil([&] { return ui::GetItemTextCrLf(utilities, IDC_MESSAGES).find("Waiting") != std::string::npos; },
                      10000);
        for (int tick = 0; tick < kDemoTimerTicks; ++tick)
            ::PostMessageW(utilities, WM_TIMER, kOperationTimerId, 0);
        ui::WaitUntil([&] { return StatusStartsWith(utilities, "FAILED to receive result file"); }, 10000);
        ::Sleep(1200);  // the failure text is drawn red once its blinking has stopped
        shot("operation-time-out");
    }
    ui::CloseDialog(utilities);
}
