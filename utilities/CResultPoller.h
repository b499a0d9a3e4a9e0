// The worker that follows one run of an operation through the files its
// program writes into the working directory (result, progress, message), and
// reports to the Utilities window through the window's event queue only.
//
// Each cycle looks at all three files by their attributes, so progress
// reports cannot starve the messages. A file that is new or has changed is
// read after a 300 ms settle pause, so its writer can finish. Between cycles
// that find nothing new the worker sleeps until the directory changes (a
// change notification), or at most kIdleWaitMs when the directory cannot be
// watched, so a run that writes nothing for minutes costs next to no
// processor time. A stop request wakes the worker at once; the owner then
// waits a bounded time for its end (Join). The worker never changes the
// process's current directory. What it shares with the window (its run and
// the queue) it co-owns, so even a worker that outlasts the wait never
// touches freed memory.
#pragma once

#include "utilities/CRunEventQueue.h"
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
    // Pause between finding a new or changed file and reading it.
    static constexpr DWORD kSettleMs = 300;
    // How long the destructor waits for a running worker.
    static constexpr DWORD kCloseWaitMs = 2000;

    CResultPoller() = default;
    // Stops the worker and waits for it (at most kCloseWaitMs).
    ~CResultPoller();
    CResultPoller(const CResultPoller&) = delete;
    CResultPoller& operator=(const CResultPoller&) = delete;

    // Starts the worker of run number `run` in `workDir` (UTF-8; the texts it
    // reports are UTF-8 too). A worker of an earlier run is
    // stopped and waited for first; while it has not ended, no new one is
    // started (ERROR_BUSY). Every event carries the run's number.
    // ERROR_SUCCESS when the worker runs, else the system's error code of why
    // none could be started.
    DWORD Start(unsigned run, const std::string& workDir, const std::string& runningProgram, HWND target,
                std::shared_ptr<CRunEventQueue> queue);

    // Asks the worker to stop; it ends without reporting anything further.
    void RequestStop() noexcept;
    // Asks the worker for one last look at the files at once, without the
    // settle pause: a result there (even one it was letting settle) is
    // reported with the final messages; then the worker ends.
    void RequestLastLook() noexcept;
    // Waits up to timeoutMs for the worker to end. True when no worker runs.
    bool Join(DWORD timeoutMs) noexcept;
    bool IsRunning() const noexcept;

private:
    struct Run;
    // The worker's thread procedure; owns one reference to its run.
    static DWORD WINAPI ResultPollProc(void* parameter);
    static void Follow(Run& run);

    std::shared_ptr<Run> m_run;
    win::UniqueHandleKernel m_thread;
};
