// The operation run engine of the Utilities window (COperationRun), run
// without a window for TarselRun: each run gets a message-only window of its
// own on the calling thread, for its worker's messages and its time-out, and
// its own view of the history and the launch records (the files keep runs
// of every thread, copy and logon apart, as they keep apart copies of the
// tool).
//
// Ctrl+C and Ctrl+Break (Interrupt) leave every run in progress running: the
// runner never ends a program. Each is recorded as LEFT RUNNING and reported
// as interrupted; no further run starts.
#pragma once

#include "runner/RunEngine.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

class CWindowlessRunEngine : public IRunEngine {
public:
    // What the history records of a run the runner was stopped in.
    static constexpr char kInterruptedDetail[] = "TarselRun was interrupted (Ctrl+C or Ctrl+Break)";

    // The history and the launch records are those of `configurationFolder`.
    explicit CWindowlessRunEngine(std::string configurationFolder);

    SystemRunResult Run(const PlannedRun& run, IRunProgress& progress) override;
    // The platform and the NFS server, as the main window checks them before
    // it opens the Utilities window.
    std::string WhyNoRunCanStart() override;

    // From the console's control handler (any thread): the runs in progress
    // are left running and recorded; none starts any more.
    void Interrupt();
    // Ctrl+C, Ctrl+Break and the closing of the console go to `engine` from
    // now on; nullptr: to none (they end the process as usual).
    static void TakeConsoleControls(CWindowlessRunEngine* engine);
    // The console's control handler: true for the events it took.
    static BOOL WINAPI OnConsoleControl(DWORD event);
    bool Interrupted() const { return m_interrupted; }

private:
    // Once per command: history lines still waiting for runs.csv, and runs
    // whose tool ended before them, as the program does at its start.
    void CatchUpHistory();

    const std::string m_configurationFolder;
    std::atomic<bool> m_interrupted{false};
    std::once_flag m_caughtUp;
    // The message-only windows of the runs in progress.
    std::mutex m_hostsMutex;
    std::set<HWND> m_hosts;
};
