#include "ModalRunner.h"

#include "UiDriver.h"

#include <atomic>
#include <thread>

namespace ui {
namespace {

struct Shared {
    std::atomic<HWND> hwnd{nullptr};
};

void RememberWindow(win::CDialogBase& dialog, void* context) {
    auto* shared = static_cast<Shared*>(context);
    HWND expected = nullptr;
    shared->hwnd.compare_exchange_strong(expected, dialog.GetHwnd());
}

// Cancels every dialog window of this process owned by `thread`, and says Yes
// to every question, until none is left or the time runs out.
void CancelWindowsOf(DWORD thread) {
    WaitUntil(
        [&] {
            bool any = false;
            for (HWND hwnd : DialogWindows()) {
                if (::GetWindowThreadProcessId(hwnd, nullptr) != thread) continue;
                any = true;
                if (!::IsWindowEnabled(hwnd)) continue;
                // A Yes/No question (such as "Are you sure you want to EXIT?")
                // has no cancel: Yes lets the window behind it go.
                const int answer = ::GetDlgItem(hwnd, IDYES) != nullptr ? IDYES : IDCANCEL;
                ::PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            }
            return !any;
        },
        5000);
}

}  // namespace

INT_PTR RunModal(win::CDialogBase& dialog, const std::function<void(HWND)>& driver) {
    Shared shared;
    win::CDialogBase::SetCreatedHook(&RememberWindow, &shared);
    const DWORD uiThread = ::GetCurrentThreadId();

    std::thread worker([&] {
        if (WaitUntil([&] { return shared.hwnd.load() != nullptr; })) {
            HWND hwnd = shared.hwnd.load();
            WaitUntil([&] { return ::IsWindowVisible(hwnd) != FALSE; }, 5000);
            driver(hwnd);
        }
        CancelWindowsOf(uiThread);
    });
    const INT_PTR result = dialog.DoModal();
    win::CDialogBase::SetCreatedHook(nullptr, nullptr);
    worker.join();
    return result;
}

}  // namespace ui
