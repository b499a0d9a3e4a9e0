// The life of one operation run, whoever shows it: the checks of a launch,
// its launch record, the start of its program, the worker that follows the
// result, progress and message files, the time-out, the end, the history
// line and the kept messages. It tells an observer what to show and knows
// nothing of dialogs.
//
// It is driven on one thread through a window of its host (the Utilities
// window, or the command-line runner's message-only window): the worker posts
// WM_UTIL_SHOW_TEXT to that window, whose procedure hands it to OnRunEvents,
// and the time-out runs as the timer kOperationTimerId of that window, whose
// ticks go to OnTimeOutTick.
#pragma once

#include "history/CRunHistory.h"
#include "history/RunStopwatch.h"
#include "utilities/CResultPoller.h"
#include "utilities/CRunEventQueue.h"
#include "utilities/VersionNames.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/runs/IRunObserver.h"

#include <windows.h>

#include <memory>
#include <string>

// What is to run: the operation chosen for a system, as the window or the
// command line gives it (UTF-8).
struct OperationRequest {
    // The system's name and its directory below the installed systems' root;
    // empty when none is chosen.
    std::string system;
    std::string systemDir;
    std::string deviceType;
    // The operation's name, and its directory and program from the catalogue.
    std::string operationName;
    std::string directory;
    std::string programName;
    // The version for the operations that take one.
    VersionKind kind = VersionKind::None;
    std::string version;
};

class COperationRun {
public:
    // Every launch is checked against and written into `launches`; every run
    // is recorded in `history` when one is given. `observer` is told what to
    // show; all three outlive the run.
    COperationRun(CLaunchRecords& launches, CRunHistory* history, IRunObserver& observer);
    // The worker is stopped and waited for; a run still open is recorded as
    // left running (no notice: its host goes).
    ~COperationRun();
    COperationRun(const COperationRun&) = delete;
    COperationRun& operator=(const COperationRun&) = delete;

    // The window that receives the worker's messages and the time-out timer.
    void SetHostWindow(HWND host) { m_host = host; }
    // Ticks of kOperationTimerPeriodMs without news after which a run times
    // out; 0 or less never. May change during a run.
    void SetTimeOutTicks(int ticks) { m_timeOutTicks = ticks; }
    // The process's current directory while no run is in progress; a run in
    // progress makes its working directory the current one. Without it the
    // current directory is left alone (runs going on at once in one process).
    void SetHomeDirectory(const std::string& directory) { m_homeDirectory = directory; }

    // Checks and launches `request`. Each refusal is told and leaves
    // everything as it was; false when nothing was started.
    bool Launch(const OperationRequest& request);

    // The host's window got WM_UTIL_SHOW_TEXT.
    void OnRunEvents();
    // The host's window got the timer kOperationTimerId.
    void OnTimeOutTick();

    // The engineer leaves a run in progress: its program runs on, the worker
    // ends and the run is recorded as left running.
    void LeaveRunning(const std::string& detail);
    // Windows ends the session: a run not yet recorded is recorded as left
    // running before this returns (no notice: the session is ending).
    void OnEndSession(const std::string& detail);
    // The host goes: the worker ends, the time-out stops, a run not yet
    // recorded is recorded as left running, without a notice.
    void Close();

    // A run is in progress (launched, no result yet).
    bool InProgress() const { return m_inProgress; }
    // The program of the latest run that started ("" before the first).
    const std::string& RunningProgram() const { return m_runningProgram; }
    // The worker of the latest run still follows its files.
    bool WorkerRunning() const { return m_poller.IsRunning(); }

private:
    std::string CheckedProgramFile(const OperationRequest& request, const std::string& programPath);
    bool DeleteEarlierResults(const std::string& workDir);
    void ShowFailure(const std::string& text);
    void ApplyRunEvent(const RunEvent& event);
    void StartTimeOut();
    void StopTimeOut();
    void EndRun();
    void BeginRecord(const OperationRequest& request, const std::string& programFile, const std::string& workDir);
    void FinishRecord(const char* outcome, const std::string& detail, bool tellFailure = true);
    void TellHistoryFailure();

    CLaunchRecords& m_launches;
    CRunHistory* m_history = nullptr;
    IRunObserver& m_observer;
    HWND m_host = nullptr;
    int m_timeOutTicks = 0;
    std::string m_homeDirectory;

    // The launch record of the latest run that started.
    LaunchRecord m_launch;
    // The working directory and program of the latest run that started.
    std::string m_workDir;
    std::string m_runningProgram;
    // Runs are numbered; the worker's events carry the number, so nothing of
    // an earlier run acts on the current one.
    unsigned m_run = 0;
    bool m_inProgress = false;
    bool m_timeOutRunning = false;
    int m_ticks = 0;
    // Where the worker queues its events; the worker of the current run
    // shares it.
    std::shared_ptr<CRunEventQueue> m_events = std::make_shared<CRunEventQueue>();
    // The record of the run not yet written.
    RunRecord m_record;
    bool m_recordOpen = false;
    // How long the run takes, whatever the clock of the PC does meanwhile.
    RunStopwatch m_stopwatch;
    CResultPoller m_poller;
    // Set while the run goes with its host: the observer is told nothing more.
    bool m_quiet = false;
};
