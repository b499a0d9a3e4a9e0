// The worker that follows one run of an operation through the files its
// program writes into the working directory (result, progress, message), and
// reports to the Utilities window by posted messages only.
//
// Between cycles that find no file the worker sleeps until the directory
// changes (a change notification), or at most kIdleWaitMs when the directory
// cannot be watched, so a run that writes nothing for minutes costs next to no
// processor time. An opened file is read after a 300 ms
// settle pause. A stop request wakes the worker at once; the owner then waits
// a bounded time for its end (Join). Whatever the worker shares with the
// window lives in a block the worker co-owns, so even a worker that outlasts
// the wait never touches freed memory; its posts to a window that is gone
// fail, and it frees their texts itself.
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

class CResultPoller {
public:
    // Longest pause between two looks at a directory that cannot be watched.
    static constexpr DWORD kIdleWaitMs = 100;
    // Longest pause between two looks at a watched directory: the change
    // notification wakes the worker as soon as a file appears or grows; this
    // only bounds a notification that never comes. (Timed wake-ups have a
    // price: ten a second cost more processor time than the rest of a silent run.)
    static constexpr DWORD kWatchedIdleWaitMs = 1000;
    // Pause between opening a file and reading it, so its writer can finish.
    static constexpr DWORD kSettleMs = 300;
    // How long the destructor waits for a running worker.
    static constexpr DWORD kCloseWaitMs = 2000;

    // State of the window that the worker reads and writes.
    struct WindowState {
        // An operation is running. Cleared by the worker when it reads a result.
        std::atomic<bool> inProgress{false};
        // Identifier of the running time-out timer (0: none); posted back with
        // WM_UTIL_STOP_TIMER.
        std::atomic<UINT_PTR> timerId{0};
    };

    CResultPoller();
    // Stops the worker and waits for it (at most kCloseWaitMs).
    ~CResultPoller();
    CResultPoller(const CResultPoller&) = delete;
    CResultPoller& operator=(const CResultPoller&) = delete;

    // Starts the worker of one run. A worker of an earlier run is stopped and
    // waited for first. The worker keeps its own copies of the texts. False
    // when no thread could be started.
    bool Start(const std::string& workDir, const std::string& runningProgram, const std::string& appDir, HWND target);

    // Asks the worker to stop; it ends without showing anything further.
    void RequestStop() noexcept;
    // The stop request of the current run.
    bool IsStopRequested() const noexcept;
    // Waits up to timeoutMs for the worker to end. True when no worker runs.
    bool Join(DWORD timeoutMs) noexcept;
    bool IsRunning() const noexcept;

    WindowState& State() noexcept { return *m_state; }

private:
    struct Run;
    // The worker's thread procedure; owns one reference to its run.
    static DWORD WINAPI ResultPollProc(void* parameter);

    std::shared_ptr<WindowState> m_state;
    std::shared_ptr<Run> m_run;
    win::UniqueHandleKernel m_thread;
};
