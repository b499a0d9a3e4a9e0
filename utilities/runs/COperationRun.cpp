#include "utilities/runs/COperationRun.h"

#include "history/KeptMessagesHeader.h"
#include "history/RunEnvironment.h"
#include "window/TextConversion.h"
#include "utilities/LaunchChecks.h"
#include "utilities/OperationLaunch.h"
#include "utilities/OperationStarter.h"
#include "utilities/ResultFileText.h"
#include "utilities/UtilityMessages.h"
#include "utilities/runs/RunsLeftBehind.h"
#include "window/SystemErrorText.h"

#include <optional>

COperationRun::COperationRun(CLaunchRecords& launches, CRunHistory* history, IRunObserver& observer)
    : m_launches(launches), m_history(history), m_observer(observer) {}

COperationRun::~COperationRun() {
    // The observer may be going too: the run is closed without telling it.
    m_quiet = true;
    Close();
}

bool COperationRun::Launch(const OperationRequest& request) {
    ExecuteRequest checked;
    checked.systemSelected = !request.system.empty();
    checked.deviceType = request.deviceType;
    checked.inProgress = m_inProgress;
    checked.runningProgram = m_runningProgram;
    checked.directory = request.directory;
    checked.programName = request.programName;
    checked.version = request.version;
    checked.kind = request.kind;
    if (const std::optional<std::string> refusal = ExecuteRefusal(checked)) {
        m_observer.TellAboutRun(*refusal, RunNoticeKind::Plain);
        return false;
    }

    const OperationLaunch launch =
        PlanOperationLaunch(request.systemDir, request.directory, request.programName, request.version, request.kind);
    const std::string programFile = CheckedProgramFile(request, launch.programPath);
    if (programFile.empty()) return false;
    // Every copy of the tool on the PC launches under the same lock and
    // checks the same records: no second program on a busy system.
    std::string recordFailure;
    const CLaunchRecords::Lock lock = m_launches.TakeLock(recordFailure);
    if (!lock) {
        m_observer.TellAboutRun(LaunchNotRecordedText(recordFailure), RunNoticeKind::Warning);
        return false;
    }
    if (const std::optional<std::string> busy = m_launches.LaunchRefusal(request.system, launch.workDir)) {
        m_observer.TellAboutRun(*busy, RunNoticeKind::Warning);
        return false;
    }
    // The worker of an earlier run, stopped but still in a slow read, would
    // take this run's files for its own once it reads on: it has to end
    // before they are deleted and written.
    m_poller.RequestStop();
    if (!m_poller.Join(CResultPoller::kCloseWaitMs)) {
        m_observer.TellAboutRun(EarlierRunStillReadText(m_runningProgram, m_workDir), RunNoticeKind::Warning);
        return false;
    }
    // The run's fields keep the earlier run until this program has started:
    // a time-out still due to report that run names that run's program.
    const std::optional<LaunchRecord> earlier = m_launches.Find(launch.workDir);
    if (m_history != nullptr) {
        KeepEarlierMessages(*m_history, m_launches, earlier, launch.workDir, request.system);
        TellHistoryFailure();
    }
    // Recorded before anything is deleted: a launch that cannot be recorded
    // touches nothing.
    LaunchRecord record;
    record.system = request.system;
    record.operation = request.operationName;
    if (request.kind != VersionKind::None) record.version = request.version;
    record.program = programFile;
    record.workingDirectory = launch.workDir;
    record.started = CurrentLocalTime();
    record.computer = ComputerNameUtf8();
    record.user = UserNameUtf8();
    CLaunchRecords::FillThisTool(record);
    if (!m_launches.Write(record, recordFailure)) {
        m_observer.TellAboutRun(LaunchNotRecordedText(recordFailure), RunNoticeKind::Warning);
        return false;
    }
    const auto withdrawRecord = [&] {
        std::string ignored;
        if (earlier)
            m_launches.Write(*earlier, ignored);
        else
            m_launches.Remove(record);
    };
    if (!DeleteEarlierResults(launch.workDir)) {
        withdrawRecord();
        return false;
    }

    BeginRecord(request, programFile, launch.workDir);
    m_record.started = record.started;
    // Started suspended: it runs only once its record names its process.
    StartedProgram started = StartOperationProgram(programFile, launch.workDir, true);
    if (started.process) {
        record.processId = ::GetProcessId(started.process.get());
        record.processCreated = CLaunchRecords::CreationTimeOf(started.process.get());
        if (!m_launches.Write(record, recordFailure)) {
            ::TerminateProcess(started.process.get(), 1);
            started.process.reset();
            started.failure = recordFailure;
        } else if (::ResumeThread(started.thread.get()) == static_cast<DWORD>(-1)) {
            started.failure = win::SystemErrorText(::GetLastError());
            ::TerminateProcess(started.process.get(), 1);
            started.process.reset();
        }
    }
    if (!started.process) {
        // Nothing runs, so nothing will answer: the run ends here.
        withdrawRecord();
        m_launch = LaunchRecord();
        ShowFailure(NotStartedText(launch.programName, started.failure));
        FinishRecord(kOutcomeNotStarted, started.failure);
        return false;
    }
    m_launch = record;
    m_workDir = launch.workDir;
    m_runningProgram = launch.programName;

    ++m_run;
    m_inProgress = true;
    m_observer.ShowRunStatus(InProgressText(m_runningProgram), RunStatusLook::Launched);
    StartTimeOut();
    const DWORD workerError = m_poller.Start(m_run, m_workDir, m_runningProgram, m_host, m_events);
    if (workerError != ERROR_SUCCESS) {
        // Nothing would follow the run, so it ends here; its program runs on.
        const std::string reason = win::SystemErrorText(workerError);
        EndRun();
        ShowFailure(NotFollowedText(m_runningProgram, reason));
        FinishRecord(kOutcomeLeftRunning, reason);
        return true;
    }
    if (!m_homeDirectory.empty()) ::SetCurrentDirectoryW(WideFromUtf8(m_workDir).c_str());
    return true;
}

void COperationRun::ShowFailure(const std::string& text) {
    // The text ends the time-out: it replaces whatever that still had to report.
    StopTimeOut();
    m_observer.ShowRunStatus(text, RunStatusLook::Failure);
}

std::string COperationRun::CheckedProgramFile(const OperationRequest& request, const std::string& programPath) {
    const std::string programFile = ProgramFileFor(programPath, [](const std::string& path) {
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    });
    std::optional<std::string> refusal =
        BatchProgramRefusal(request.systemDir, request.directory, request.programName, programFile);
    if (!refusal) {
        // The file has to be there: a missing program is told at once, by its
        // path, not found out by a launch that waits for its time-out.
        ProgramFileState state = ProgramFileState::File;
        std::string reason;
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(WithoutTrailingDotsAndBlanks(programFile)).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ProgramFileState::Missing
                                                                                   : ProgramFileState::NotReadable;
            reason = win::SystemErrorText(error);
        } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            state = ProgramFileState::Folder;
        }
        refusal = ProgramFileRefusal(programFile, !HasExtension(programPath), state, reason);
    }
    if (refusal) {
        m_observer.TellAboutRun(*refusal, RunNoticeKind::Warning);
        return std::string();
    }
    return programFile;
}

bool COperationRun::DeleteEarlierResults(const std::string& workDir) {
    // Results of an earlier run must not be taken for this one's: a file that
    // cannot be deleted stops the launch.
    for (const char* name : {kProgressFileName, kResultFileName, kMessageFileName}) {
        const std::string path = workDir + name;
        const std::wstring widePath = WideFromUtf8(path);
        if (::DeleteFileW(widePath.c_str())) continue;
        const DWORD error = ::GetLastError();
        if (::GetFileAttributesW(widePath.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        m_observer.TellAboutRun(LeftoverFileText(path, win::SystemErrorText(error)), RunNoticeKind::Warning);
        return false;
    }
    return true;
}

void COperationRun::LeaveRunning(const std::string& detail) {
    if (m_inProgress) {
        // The launched program runs on; the worker ends before its host goes.
        m_poller.RequestStop();
        m_poller.Join(CResultPoller::kCloseWaitMs);
        EndRun();
    }
    if (m_recordOpen) FinishRecord(kOutcomeLeftRunning, detail);
    StopTimeOut();
}

void COperationRun::OnEndSession(const std::string& detail) {
    if (m_recordOpen) FinishRecord(kOutcomeLeftRunning, detail, false);
}

void COperationRun::Close() {
    m_poller.RequestStop();
    m_poller.Join(CResultPoller::kCloseWaitMs);
    StopTimeOut();
    if (m_inProgress) EndRun();
    if (m_recordOpen) FinishRecord(kOutcomeLeftRunning, std::string(), false);
}

void COperationRun::StartTimeOut() {
    if (m_host != nullptr) ::SetTimer(m_host, kOperationTimerId, kOperationTimerPeriodMs, nullptr);
    m_timeOutRunning = true;
    m_ticks = 0;
}

void COperationRun::StopTimeOut() {
    if (m_host != nullptr) ::KillTimer(m_host, kOperationTimerId);
    m_timeOutRunning = false;
    m_ticks = 0;
}

void COperationRun::EndRun() {
    if (!m_inProgress) return;
    m_inProgress = false;
    if (!m_homeDirectory.empty()) ::SetCurrentDirectoryW(WideFromUtf8(m_homeDirectory).c_str());
}

void COperationRun::BeginRecord(const OperationRequest& request, const std::string& programFile,
                                const std::string& workDir) {
    m_record = RunRecord();
    m_record.started = CurrentLocalTime();
    m_record.kind = kRunKindOperation;
    m_record.system = request.system;
    m_record.operation = request.operationName;
    if (request.kind != VersionKind::None) m_record.version = request.version;
    m_record.program = programFile;
    m_record.workingDirectory = workDir;
    m_recordOpen = true;
    m_stopwatch.Restart();
}

void COperationRun::FinishRecord(const char* outcome, const std::string& detail, bool tellFailure) {
    // A run has one line: its first end writes it.
    if (!m_recordOpen) return;
    m_recordOpen = false;
    m_record.ended = CurrentLocalTime();
    m_record.measuredSeconds = m_stopwatch.ElapsedSeconds();
    m_record.outcome = outcome;
    m_record.detail = detail;
    if (m_history != nullptr) {
        const std::string messageFile = m_record.workingDirectory + kMessageFileName;
        // The history names the computer and the user of a line itself; the
        // head of the kept messages names them too.
        KeptMessagesHead head = HeadOfRun(m_record);
        head.computer = ComputerNameUtf8();
        head.user = UserNameUtf8();
        m_record.messagesFile = m_history->KeepMessages(messageFile, m_record.started, m_record.system,
                                                        m_record.operation, KeptMessagesHeader(head));
        m_history->Record(m_record);
        // The launch record knows from now on that its run has its line (and
        // how it ended), and which copy of its messages was kept.
        if (m_launch.processId != 0 && m_launch.workingDirectory == m_record.workingDirectory) {
            NoteRecordedRun(m_launch, m_record);
            NoteKeptMessages(m_launch, messageFile, m_record.messagesFile);
            m_launches.Update(m_launch);
        }
        if (tellFailure) TellHistoryFailure();
    }
    if (!m_quiet) m_observer.RunEnded(m_record);
}

void COperationRun::TellHistoryFailure() {
    if (m_history == nullptr) return;
    if (const std::optional<std::string> failure = m_history->TakeFailureToTell())
        m_observer.TellAboutRun(*failure, RunNoticeKind::Warning);
}

void COperationRun::OnTimeOutTick() {
    if (!m_timeOutRunning) return;
    ++m_ticks;
    // No tick count (0 or less) never times out. The count may be lowered
    // during a run: the run then ends at the next tick, however many ticks
    // have passed.
    if (m_timeOutTicks <= 0 || m_ticks < m_timeOutTicks) return;
    // No result in time: the worker takes one last look at the files (a
    // result it was letting settle still counts) and is waited for; what it
    // found is applied. Otherwise the run ends with the failure text. A run
    // that ended without an outcome has ended already; only its text is due.
    if (m_inProgress) {
        m_poller.RequestLastLook();
        if (!m_poller.Join(CResultPoller::kCloseWaitMs)) {
            m_poller.RequestStop();
            m_poller.Join(CResultPoller::kCloseWaitMs);
        }
        OnRunEvents();
        if (!m_timeOutRunning) return;  // the result ended the run
    } else {
        m_poller.RequestStop();
        m_poller.Join(CResultPoller::kCloseWaitMs);
    }
    const bool recordOpen = m_recordOpen;
    FinishRecord(kOutcomeTimedOut, std::string(), false);
    EndRun();
    ShowFailure(TimeOutFailureText(m_runningProgram));
    if (recordOpen) TellHistoryFailure();
}

void COperationRun::OnRunEvents() {
    for (const RunEvent& event : m_events->TakeAll()) {
        if (event.run == m_run) ApplyRunEvent(event);
    }
}

void COperationRun::ApplyRunEvent(const RunEvent& event) {
    switch (event.kind) {
    case RunEventKind::ProgressReport:
        if (!m_inProgress) break;
        m_observer.ShowRunStatus(event.text, RunStatusLook::Progress);
        StartTimeOut();
        break;
    case RunEventKind::MessagesReplaced:
        m_observer.ReplaceRunMessages(event.text);
        break;
    case RunEventKind::MessagesAppended:
        m_observer.ChangeRunMessagesEnd(event.retract, event.text);
        break;
    case RunEventKind::Outcome:
        if (!m_inProgress) break;
        // The run's line is on disk before its end is shown.
        if (event.text == kOperationCompletedText)
            FinishRecord(kOutcomeCompleted, std::string(), false);
        else
            FinishRecord(kOutcomeError, event.value, false);
        StopTimeOut();
        m_observer.ShowRunOutcome(event.text, event.value);
        EndRun();
        TellHistoryFailure();
        break;
    case RunEventKind::EndedWithoutOutcome:
        // No outcome to show: the run ends here, and the time-out, left
        // running, shows it as a run without a result (unless a launch
        // replaces the status first). Without a time-out that text is due
        // now: nothing else would ever end the in-progress text.
        if (!m_inProgress) break;
        FinishRecord(kOutcomeError, "result file without a result line", false);
        EndRun();
        if (m_timeOutTicks <= 0) ShowFailure(TimeOutFailureText(m_runningProgram));
        TellHistoryFailure();
        break;
    }
}
