#include "utilities/CUtilitiesDlg.h"

#include "catalogue/PathHelpers.h"
#include "history/RunEnvironment.h"
#include "history/RunHistoryMenu.h"
#include "history/TextConversion.h"
#include "resources/resource.h"
#include "shared/ConfigurationFolder.h"
#include "shared/ProgramPath.h"
#include "shared/SystemLibrary.h"
#include "shared/SystemName.h"
#include "utilities/LaunchChecks.h"
#include "utilities/OperationStarter.h"
#include "utilities/ResultFileText.h"
#include "utilities/SystemFilter.h"
#include "utilities/UtilityMessages.h"
#include "utilities/VersionNames.h"
#include "utilities/runs/RunsLeftBehind.h"
#include "window/AppMessageBox.h"
#include "window/SystemErrorText.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const char* const kNoSystemsMessage = "There were no system devices for this filter selection.";

// Status field colours of a run.
constexpr COLORREF kRunningTextColor = RGB(0, 128, 0);
constexpr COLORREF kFlashRed = RGB(255, 0, 0);
constexpr COLORREF kFlashBackground = RGB(238, 238, 238);
constexpr COLORREF kFailureTextColor = RGB(255, 0, 0);
// Most text given to the message pane at a time: its layout takes well
// under 100 ms, and fewer, larger changes cost the control less in all.
constexpr std::size_t kPaneChangeBytes = 32 * 1024;
// Room left and right of the pane's text, in pixels at 96 DPI.
constexpr int kPaneTextMargin = 4;

// Why a run is recorded as left running when Windows ends the session.
const char* const kSessionEndedDetail = "Windows ended the session during the run";

// Loads the library of the message pane's control class from the system
// directory, once: the window's template names the class, so it is there
// before any Utilities window is made, and stays until the program ends.
void LoadPaneLibrary() {
    static const win::UniqueModule library(LoadSystemLibrary(win::CRichEditControl::kLibraryName));
}

bool IsSelfOrChild(HWND dialog, HWND hwnd) { return hwnd == dialog || ::IsChild(dialog, hwnd) != FALSE; }

std::string InDirectory(const std::string& directory, const char* name) {
    const bool separated = !directory.empty() && (directory.back() == '\\' || directory.back() == '/');
    return directory + (separated ? "" : "\\") + name;
}

}  // namespace

CUtilitiesDlg::CUtilitiesDlg(CLaunchRecords& launches, CRunHistory* history, HWND parent)
    : CDialogBase(IDD_UTILITIES, parent), m_launches(launches), m_history(history) {
    LoadPaneLibrary();
}

std::string CUtilitiesDlg::ConfigurationPath() const { return ConfigurationFilePath(); }

BOOL CUtilitiesDlg::OnInitDialog() {
    Bind(m_comboFilter, IDC_FILTER);
    Bind(m_comboSystem, IDC_SYSTEM_LIST);
    Bind(m_comboVersion, IDC_VERSION_LIST);
    Bind(m_staticVersion, IDC_VERSION_LABEL);
    Bind(m_editStatus, IDC_STATUS);
    Bind(m_editMessages, IDC_MESSAGES);

    m_bSoftwareVersion = m_bFirmwareVersion = m_bSetVersion = m_bSingleFirmwareVersion = false;
    m_nTicks = 0;

    m_hIcon.SetOn(GetHwnd());
    AppendRunHistoryMenuItem(GetHwnd());

    m_crText = RGB(0, 0, 0xAA);
    m_crBackground = RGB(0xEE, 0xEE, 0xEE);
    m_brush.reset(::CreateSolidBrush(m_crBackground));

    m_strAppDir = GetProgramPath();
    StripToDirectory(m_strAppDir);

    // No system is chosen yet, so no operation applies.
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType);
    SetGovernedButtons(false);
    m_comboVersion.Enable(false);
    m_staticVersion.Enable(false);

    FillFilterList();
    FillSystemList(m_catalogue.systemPath);

    // Blue on the window's grey, like the status line, with the margins of
    // an edit control in the window's font.
    m_editMessages.SetColors(m_crText, m_crBackground);
    m_editMessages.SetTextMargins(kPaneTextMargin);

    m_editStatus.SetFontStyle(FS_BOLD, 0, true);
    m_editStatus.SetTextColor(m_crText);
    m_editStatus.SetBkColor(m_crBackground);
    return TRUE;
}

void CUtilitiesDlg::SetGovernedButtons(bool followCatalogue) {
    const int governed = std::min<int>(std::max<int>(m_catalogue.operationCount, 0), kOperationCount);
    for (int position = 0; position < governed; ++position) {
        HWND button = GetItem(kOperationControls[position].controlId);
        ::EnableWindow(button, followCatalogue && m_catalogue.entries[position].enabled ? TRUE : FALSE);
        ::SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void CUtilitiesDlg::FillFilterList() {
    m_comboFilter.ResetContent();
    const int count = std::min<int>(m_catalogue.deviceTypeCount, CUtilityCatalogue::kMaxDeviceTypes);
    for (int slot = 0; slot < count; ++slot) m_comboFilter.AddString(m_catalogue.deviceTypes[slot]);
    // The empty entry sorts first; the first code is the initial filter.
    // Without codes there is no filter and nothing will be listed.
    if (m_comboFilter.GetCount() >= 2) {
        m_comboFilter.SetCurSel(1);
        m_strFilter = m_comboFilter.GetItemText(1);
    } else {
        m_strFilter.clear();
    }
}

void CUtilitiesDlg::FillSystemList(const std::string& directory) {
    m_comboSystem.ResetContent();
    // Listed by its full path: the process's current directory is not
    // touched (a run's program and the run's end rely on it).
    const DWORD attributes = directory.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(directory.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (m_comboFilter.GetCount() >= 2) {
            const std::vector<std::string> codes = DeviceTypeCodes(m_catalogue);
            WIN32_FIND_DATAA found{};
            win::UniqueFindHandle search(::FindFirstFileA(InDirectory(directory, "*.*").c_str(), &found));
            if (search) {
                do {
                    const std::string name = found.cFileName;
                    if (name == "." || name == "..") continue;
                    if (IsListedUnderFilter(name, m_strFilter, codes)) m_comboSystem.AddString(name);
                } while (::FindNextFileA(search.get(), &found));
            }
        }
    }
    if (m_comboSystem.GetCount() <= 0) win::AppMessageBox(kNoSystemsMessage, MB_OK);
    SetGovernedButtons(false);
}

void CUtilitiesDlg::OnFilterChange() {
    m_strFilter = m_comboFilter.GetSelectedText();
    FillSystemList(m_catalogue.systemPath);
}

void CUtilitiesDlg::OnSystemChange() {
    const std::string name = m_comboSystem.GetText();
    m_strDeviceType = SystemTypeFromName(name);
    m_catalogue.Read(ConfigurationPath(), m_strDeviceType);
    SetGovernedButtons(true);

    // Telnet Connection becomes the chosen operation, even when it does not apply.
    ::SendMessageA(GetItem(IDC_TELNET_CONNECTION), BM_SETCHECK, BST_CHECKED, 0);
    if (const OperationControl* telnet = FindOperationControl(IDC_TELNET_CONNECTION)) SelectOperation(*telnet);

    ClearStatusAndMessages();
    m_comboVersion.ResetContent();
    // Installed systems are always reached under the fixed root, whatever the
    // configuration file's system path says.
    m_strSystemDir = SystemDirectoryPath(name);
}

void CUtilitiesDlg::ClearStatusAndMessages() {
    m_editStatus.SetText(" ");
    m_editMessages.SetText(" ");
    m_bPaneHoldsRun = false;
    m_nPaneRetract = 0;
    m_strPaneBacklog.clear();
}

void CUtilitiesDlg::SelectOperation(const OperationControl& operation) {
    if (operation.versionKind == VersionKind::None) {
        m_comboVersion.ResetContent();
        m_comboVersion.Enable(false);
        m_staticVersion.Enable(false);
        m_catalogue.FindOperation(operation.displayName, m_strProgramName, m_strDirectory);
    } else {
        m_strVersion.clear();
        m_comboVersion.Enable(true);
        m_staticVersion.Enable(true);
        m_comboVersion.ResetContent();
        m_catalogue.FindOperation(operation.displayName, m_strProgramName, m_strDirectory);
        FillVersionList(VersionSearchPattern(operation.versionKind, m_strSystemDir, m_strDirectory, m_strDeviceType),
                        VersionNamesAreReleaseFiles(operation.versionKind));
    }
    m_bSoftwareVersion = operation.versionKind == VersionKind::Software;
    m_bFirmwareVersion = operation.versionKind == VersionKind::Firmware;
    m_bSetVersion = operation.versionKind == VersionKind::Set;
    m_bSingleFirmwareVersion = operation.versionKind == VersionKind::SingleFirmware;
    m_strOperationName = operation.displayName;
}

void CUtilitiesDlg::FillVersionList(const std::string& pattern, bool releaseNames) {
    m_comboVersion.AddString(kSelectVersion);
    WIN32_FIND_DATAA found{};
    win::UniqueFindHandle search(::FindFirstFileA(pattern.c_str(), &found));
    if (search) {
        do {
            std::string name = found.cFileName;
            if (releaseNames) ReleaseNameToVersion(name);
            m_comboVersion.AddString(name);
        } while (::FindNextFileA(search.get(), &found));
    }
    // Selected by the window itself: no selection notification, so no version
    // is chosen until the engineer picks one.
    m_comboVersion.Send(CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(kSelectVersion));
}

void CUtilitiesDlg::OnVersionChange() {
    m_strVersion = m_comboVersion.GetText();
    RemoveBrackets(m_strVersion);
}

VersionKind CUtilitiesDlg::ChosenVersionKind() const {
    if (m_bSoftwareVersion) return VersionKind::Software;
    if (m_bFirmwareVersion) return VersionKind::Firmware;
    if (m_bSetVersion) return VersionKind::Set;
    if (m_bSingleFirmwareVersion) return VersionKind::SingleFirmware;
    return VersionKind::None;
}

void CUtilitiesDlg::OnExecuteUtility() {
    ExecuteRequest request;
    request.systemSelected = m_comboSystem.GetCurSel() != CB_ERR;
    request.deviceType = m_strDeviceType;
    request.inProgress = m_bInProgress;
    request.runningProgram = m_strRunningProgram;
    request.directory = m_strDirectory;
    request.programName = m_strProgramName;
    request.version = m_strVersion;
    request.kind = ChosenVersionKind();
    if (const std::optional<std::string> refusal = ExecuteRefusal(request)) {
        win::AppMessageBox(*refusal, MB_OK);
        return;
    }

    const OperationLaunch launch =
        PlanOperationLaunch(m_strSystemDir, m_strDirectory, m_strProgramName, m_strVersion, request.kind);
    const std::string programFile = CheckedProgramFile(launch.programPath);
    if (programFile.empty()) return;
    // Every copy of the tool on the PC launches under the same lock and
    // checks the same records: no second program on a busy system.
    std::string recordFailure;
    const CLaunchRecords::Lock lock = m_launches.TakeLock(recordFailure);
    if (!lock) {
        win::AppMessageBox(LaunchNotRecordedText(recordFailure), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string system = m_comboSystem.GetText();
    if (const std::optional<std::string> busy = m_launches.LaunchRefusal(system, launch.workDir)) {
        win::AppMessageBox(*busy, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The worker of an earlier run, stopped but still in a slow read, would
    // take this run's files for its own once it reads on: it has to end
    // before they are deleted and written.
    m_poller.RequestStop();
    if (!m_poller.Join(CResultPoller::kCloseWaitMs)) {
        win::AppMessageBox(EarlierRunStillReadText(m_strRunningProgram, m_strWorkDir), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The run's fields keep the earlier run until this program has started:
    // a time-out still due to report that run names that run's program.
    const std::optional<LaunchRecord> earlier = m_launches.Find(launch.workDir);
    if (m_history != nullptr) {
        KeepEarlierMessages(*m_history, m_launches, earlier, launch.workDir, system);
        TellHistoryFailure();
    }
    // Recorded before anything is deleted: a launch that cannot be recorded
    // touches nothing.
    LaunchRecord record;
    record.system = system;
    record.operation = m_strOperationName;
    if (ChosenVersionKind() != VersionKind::None) record.version = m_strVersion;
    record.program = programFile;
    record.workingDirectory = launch.workDir;
    record.started = CurrentLocalTime();
    record.computer = AnsiFromUtf8(ComputerNameUtf8());
    record.user = AnsiFromUtf8(UserNameUtf8());
    CLaunchRecords::FillThisTool(record);
    if (!m_launches.Write(record, recordFailure)) {
        win::AppMessageBox(LaunchNotRecordedText(recordFailure), MB_OK | MB_ICONEXCLAMATION);
        return;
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
        return;
    }

    BeginRecord(programFile, launch.workDir);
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
        ShowFailureText(NotStartedText(launch.programName, started.failure));
        FinishRecord(kOutcomeNotStarted, started.failure);
        return;
    }
    m_launch = record;
    m_strWorkDir = launch.workDir;
    m_strRunningProgram = launch.programName;

    ++m_nRun;
    m_bInProgress = true;
    // The pane keeps the last run's text until this run's first messages.
    m_bPaneHoldsRun = false;
    m_nPaneRetract = 0;
    m_strPaneBacklog.clear();
    m_editStatus.SetText(InProgressText(m_strRunningProgram));
    m_editStatus.SetTextColor(kRunningTextColor);
    m_editStatus.SetTextFlashColors(kFlashRed, kFlashBackground);
    m_editStatus.StartFlash(FLASH_TEXT, 0);
    StartTimeOut();
    const DWORD workerError = m_poller.Start(m_nRun, m_strWorkDir, m_strRunningProgram, GetHwnd(), m_events);
    if (workerError != ERROR_SUCCESS) {
        // Nothing would follow the run, so it ends here; its program runs on.
        const std::string reason = win::SystemErrorText(workerError);
        EndRun();
        ShowFailureText(NotFollowedText(m_strRunningProgram, reason));
        FinishRecord(kOutcomeLeftRunning, reason);
        return;
    }
    ::SetCurrentDirectoryA(m_strWorkDir.c_str());
}

void CUtilitiesDlg::ShowFailureText(const std::string& text) {
    // The text ends the time-out: it replaces whatever that still had to report.
    StopTimeOut();
    m_editStatus.StopFlash(FLASH_TEXT);
    m_editStatus.SetTextColor(kFailureTextColor);
    m_editStatus.SetText(text);
}

std::string CUtilitiesDlg::CheckedProgramFile(const std::string& programPath) {
    const std::string programFile = ProgramFileFor(programPath, [](const std::string& path) {
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    });
    if (const std::optional<std::string> refusal =
            BatchProgramRefusal(m_strSystemDir, m_strDirectory, m_strProgramName, programFile)) {
        win::AppMessageBox(*refusal, MB_OK | MB_ICONEXCLAMATION);
        return std::string();
    }
    return programFile;
}

bool CUtilitiesDlg::DeleteEarlierResults(const std::string& workDir) {
    // Results of an earlier run must not be taken for this one's: a file that
    // cannot be deleted stops the launch.
    for (const char* name : {kProgressFileName, kResultFileName, kMessageFileName}) {
        const std::string path = workDir + name;
        if (::DeleteFileA(path.c_str())) continue;
        const DWORD error = ::GetLastError();
        if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        win::AppMessageBox(LeftoverFileText(path, win::SystemErrorText(error)), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CUtilitiesDlg::OnDone() {
    if (m_bInProgress) {
        const std::string question =
            "The " + m_strRunningProgram + " operation is still in progress.\n Are you sure you want to EXIT?";
        if (win::AppMessageBox(question, MB_YESNO | MB_ICONHAND) != IDYES) return;
        // The launched program runs on; the worker ends before the window goes.
        m_poller.RequestStop();
        m_poller.Join(CResultPoller::kCloseWaitMs);
        EndRun();
    }
    if (m_bRecordOpen) FinishRecord(kOutcomeLeftRunning, std::string());
    StopTimeOut();
    EndDialog(IDCANCEL);
}

void CUtilitiesDlg::OnCancel() { OnDone(); }

void CUtilitiesDlg::StartTimeOut() {
    ::SetTimer(GetHwnd(), kOperationTimerId, kOperationTimerPeriodMs, nullptr);
    m_bTimeOutRunning = true;
    m_nTicks = 0;
}

void CUtilitiesDlg::StopTimeOut() {
    ::KillTimer(GetHwnd(), kOperationTimerId);
    m_bTimeOutRunning = false;
    m_nTicks = 0;
}

void CUtilitiesDlg::EndRun() {
    if (!m_bInProgress) return;
    m_bInProgress = false;
    ::SetCurrentDirectoryA(m_strAppDir.c_str());
}

void CUtilitiesDlg::BeginRecord(const std::string& programFile, const std::string& workDir) {
    m_record = RunRecord();
    m_record.started = CurrentLocalTime();
    m_record.kind = kRunKindOperation;
    m_record.system = m_comboSystem.GetText();
    m_record.operation = m_strOperationName;
    if (ChosenVersionKind() != VersionKind::None) m_record.version = m_strVersion;
    m_record.program = programFile;
    m_record.workingDirectory = workDir;
    m_bRecordOpen = true;
    m_stopwatch.Restart();
}

void CUtilitiesDlg::FinishRecord(const char* outcome, const std::string& detail, bool tellFailure) {
    // A run has one line: its first end writes it.
    if (!m_bRecordOpen) return;
    m_bRecordOpen = false;
    if (m_history == nullptr) return;
    m_record.ended = CurrentLocalTime();
    m_record.measuredSeconds = m_stopwatch.ElapsedSeconds();
    m_record.outcome = outcome;
    m_record.detail = detail;
    const std::string messageFile = m_record.workingDirectory + kMessageFileName;
    m_record.messagesFile =
        m_history->KeepMessages(messageFile, m_record.started, m_record.system, m_record.operation);
    m_history->Record(m_record);
    // The launch record knows from now on that its run has its line, and
    // which copy of its messages was kept.
    if (m_launch.processId != 0 && m_launch.workingDirectory == m_record.workingDirectory) {
        m_launch.recorded = true;
        NoteKeptMessages(m_launch, messageFile, m_record.messagesFile);
        m_launches.Update(m_launch);
    }
    if (tellFailure) TellHistoryFailure();
}

void CUtilitiesDlg::TellHistoryFailure() {
    if (m_history == nullptr) return;
    if (const std::optional<std::string> failure = m_history->TakeFailureToTell())
        win::AppMessageBox(*failure, MB_OK | MB_ICONEXCLAMATION);
}

void CUtilitiesDlg::OnEndSession() {
    // No message box: the session is ending.
    if (m_bRecordOpen) FinishRecord(kOutcomeLeftRunning, kSessionEndedDetail, false);
}

void CUtilitiesDlg::ShowPaneText(const std::string& text) {
    m_editMessages.SetText(std::string());
    m_bPaneHoldsRun = true;
    m_nPaneRetract = 0;
    m_strPaneBacklog = text;
    if (!m_bPaneStepping) PaneStep();
}

void CUtilitiesDlg::ChangePaneEnd(std::size_t retract, const std::string& text) {
    // What is taken back comes off the text still waiting first, then off
    // the pane: the end of the pane's text is m_strMessages without the
    // waiting text, and it is counted as the pane counts characters.
    if (retract <= m_strPaneBacklog.size()) {
        m_strPaneBacklog.erase(m_strPaneBacklog.size() - retract);
    } else {
        const std::size_t paneEnd = m_strMessages.size() - std::min(m_strPaneBacklog.size(), m_strMessages.size());
        const std::size_t taken = std::min(retract - m_strPaneBacklog.size(), paneEnd);
        m_nPaneRetract +=
            win::CRichEditControl::CharacterCount(std::string_view(m_strMessages).substr(paneEnd - taken, taken));
        m_strPaneBacklog.clear();
    }
    m_strPaneBacklog += text;
    // While the timer runs, the text waits for its tick.
    if (!m_bPaneStepping) PaneStep();
}

void CUtilitiesDlg::PaneStep() {
    if (!m_bPaneHoldsRun || (m_nPaneRetract == 0 && m_strPaneBacklog.empty())) {
        StopPaneSteps();
        return;
    }
    // While the engineer drags out a selection, the pane waits for the
    // mouse button's release.
    if (::GetCapture() == m_editMessages.GetHwnd()) {
        if (!m_bPaneStepping)
            m_bPaneStepping = ::SetTimer(GetHwnd(), kPaneStepTimerId, kPaneTimerPeriodMs, nullptr) != 0;
        if (m_bPaneStepping) return;
    }
    // A change ends after a line end where it can, never between CR and LF.
    std::size_t length = m_strPaneBacklog.size();
    if (length > kPaneChangeBytes) {
        const std::size_t lineEnd = m_strPaneBacklog.rfind("\r\n", kPaneChangeBytes - 2);
        length = lineEnd != std::string::npos && lineEnd > 0 ? lineEnd + 2 : kPaneChangeBytes;
        if (m_strPaneBacklog[length - 1] == '\r') ++length;
    }
    // The next change comes a tick after this one, however soon text comes;
    // a long backlog goes in full changes one after the other (the window
    // still answers between them: timer messages come last).
    const UINT period = m_strPaneBacklog.size() - length >= kPaneChangeBytes ? USER_TIMER_MINIMUM : kPaneTimerPeriodMs;
    m_bPaneStepping = ::SetTimer(GetHwnd(), kPaneStepTimerId, period, nullptr) != 0;
    // Without the timer the pane takes everything now: late is better than
    // never.
    if (!m_bPaneStepping) length = m_strPaneBacklog.size();
    // The pane wraps its lines and keeps the engineer's place: it follows
    // the newest lines only while its view is at the bottom.
    m_editMessages.ReplaceEnd(m_nPaneRetract, m_strPaneBacklog.substr(0, length));
    m_nPaneRetract = 0;
    m_strPaneBacklog.erase(0, length);
}

void CUtilitiesDlg::StopPaneSteps() {
    if (!m_bPaneStepping) return;
    ::KillTimer(GetHwnd(), kPaneStepTimerId);
    m_bPaneStepping = false;
}

void CUtilitiesDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == kPaneStepTimerId) {
        PaneStep();
        return;
    }
    if (timerId != kOperationTimerId || !m_bTimeOutRunning) return;
    ++m_nTicks;
    // No tick count (0 or less) never times out. The count may be lowered
    // during a run (choosing another system reads the file again): the run
    // then ends at the next tick, however many ticks have passed.
    if (m_catalogue.timerTicks <= 0 || m_nTicks < m_catalogue.timerTicks) return;
    // No result in time: the worker takes one last look at the files (a
    // result it was letting settle still counts) and is waited for; what it
    // found is applied. Otherwise the run ends with the failure text. A run
    // that ended without an outcome has ended already; only its text is due.
    if (m_bInProgress) {
        m_poller.RequestLastLook();
        if (!m_poller.Join(CResultPoller::kCloseWaitMs)) {
            m_poller.RequestStop();
            m_poller.Join(CResultPoller::kCloseWaitMs);
        }
        OnRunEvents();
        if (!m_bTimeOutRunning) return;  // the result ended the run
    } else {
        m_poller.RequestStop();
        m_poller.Join(CResultPoller::kCloseWaitMs);
    }
    const bool recordOpen = m_bRecordOpen;
    FinishRecord(kOutcomeTimedOut, std::string(), false);
    EndRun();
    ShowFailureText(TimeOutFailureText(m_strRunningProgram));
    if (recordOpen) TellHistoryFailure();
}

void CUtilitiesDlg::OnRunEvents() {
    for (const RunEvent& event : m_events->TakeAll()) {
        if (event.run == m_nRun) ApplyRunEvent(event);
    }
}

void CUtilitiesDlg::ApplyRunEvent(const RunEvent& event) {
    switch (event.kind) {
    case RunEventKind::ProgressReport:
        if (!m_bInProgress) break;
        m_editStatus.SetText(event.text);
        StartTimeOut();
        break;
    case RunEventKind::MessagesReplaced:
        m_strMessages = event.text;
        ShowPaneText(m_strMessages);
        break;
    case RunEventKind::MessagesAppended:
        // Only the end of the pane changes, unless the pane was blanked
        // meanwhile. What the pane gives back is read from the text before
        // the change.
        if (m_bPaneHoldsRun) ChangePaneEnd(event.retract, event.text);
        m_strMessages.erase(m_strMessages.size() - std::min(event.retract, m_strMessages.size()));
        m_strMessages += event.text;
        if (!m_bPaneHoldsRun) ShowPaneText(m_strMessages);
        break;
    case RunEventKind::Outcome:
        if (!m_bInProgress) break;
        // The run's line is on disk before the window shows its end.
        if (event.text == kOperationCompletedText)
            FinishRecord(kOutcomeCompleted, std::string(), false);
        else
            FinishRecord(kOutcomeError, event.value, false);
        m_editStatus.StopFlash(FLASH_TEXT);
        StopTimeOut();
        m_editStatus.SetText(event.text);
        EndRun();
        TellHistoryFailure();
        break;
    case RunEventKind::EndedWithoutOutcome:
        // No outcome to show: the run ends here, and the time-out, left
        // running, shows it as a run without a result (unless a launch
        // replaces the status first). Without a time-out that text is due
        // now: nothing else would ever end the in-progress text.
        if (!m_bInProgress) break;
        FinishRecord(kOutcomeError, "result file without a result line", false);
        EndRun();
        if (m_catalogue.timerTicks <= 0) ShowFailureText(TimeOutFailureText(m_strRunningProgram));
        TellHistoryFailure();
        break;
    }
}

BOOL CUtilitiesDlg::OnHelpInfo(const HELPINFO* info) {
    m_helpPopup.Show(GetHwnd(), info->iCtrlId, info->MousePos);
    return TRUE;
}

bool CUtilitiesDlg::OnHelp(const HELPINFO& info) { return OnHelpInfo(&info) != FALSE; }

void CUtilitiesDlg::OnDestroy() {
    m_poller.RequestStop();
    m_poller.Join(CResultPoller::kCloseWaitMs);
    StopTimeOut();
    if (m_bInProgress) EndRun();
    // No message box while the window goes.
    if (m_bRecordOpen) FinishRecord(kOutcomeLeftRunning, std::string(), false);
    m_helpPopup.Close();
}

bool CUtilitiesDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_UTIL_SHOW_TEXT:
        OnRunEvents();
        return true;
    case WM_SYSCOMMAND:
        if (IsRunHistoryCommand(wParam)) {
            ShowRunHistory(ConfigurationFolder(), GetHwnd());
            return true;
        }
        return CDialogBase::OnMessage(message, wParam, lParam, result);
    case WM_DESTROY:
        OnDestroy();
        return false;
    case WM_QUERYENDSESSION:
        OnEndSession();
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return true;
    default:
        return CDialogBase::OnMessage(message, wParam, lParam, result);
    }
}

bool CUtilitiesDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !IsSelfOrChild(GetHwnd(), msg->hwnd)) return false;
    const int focused = ::GetDlgCtrlID(::GetFocus());
    if (focused == IDC_EXECUTE || focused == IDC_UTILITIES_DONE) return false;  // Enter presses the button
    ::PostMessageA(GetHwnd(), WM_NEXTDLGCTL, 0, 0);
    return true;
}

void CUtilitiesDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (const OperationControl* operation = FindOperationControl(static_cast<int>(id))) {
        if (code == BN_CLICKED) SelectOperation(*operation);
        return;
    }
    switch (id) {
    case IDC_FILTER:
        if (code == CBN_SELCHANGE) OnFilterChange();
        break;
    case IDC_SYSTEM_LIST:
        if (code == CBN_SELCHANGE) OnSystemChange();
        break;
    case IDC_VERSION_LIST:
        if (code == CBN_SELCHANGE) OnVersionChange();
        break;
    case IDC_EXECUTE:
        if (code == BN_CLICKED) OnExecuteUtility();
        break;
    case IDC_UTILITIES_DONE:
        if (code == BN_CLICKED) OnDone();
        break;
    default:
        CDialogBase::OnCommand(id, code, control);
        break;
    }
}

HBRUSH CUtilitiesDlg::OnCtlColor(HDC dc, HWND control, UINT kind) {
    switch (::GetDlgCtrlID(control)) {
    case IDC_SYSTEM_LIST:
    case IDC_VERSION_LIST:
    case IDC_FILTER:
        ::SetBkColor(dc, m_crBackground);
        ::SetTextColor(dc, m_crText);
        return m_brush.get();
    default:
        return CDialogBase::OnCtlColor(dc, control, kind);
    }
}
