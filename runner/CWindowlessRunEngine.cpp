#include "runner/CWindowlessRunEngine.h"

#include "history/CRunHistory.h"
#include "history/HistoryFileNames.h"
#include "window/TextConversion.h"
#include "runner/RunReport.h"
#include "shared/CProcessList.h"
#include "shared/PlatformName.h"
#include "utilities/ResultFileText.h"
#include "utilities/UtilityMessages.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/runs/COperationRun.h"
#include "utilities/runs/RunsLeftBehind.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// The main window's text (a string of its resources) when no NFS server runs.
const char* const kNfsServerNotRunningText =
    "Can't find NFS SERVER running on this PC....Please start NFS Server before proceeding.";

const wchar_t kHostClassName[] = L"TarselRunHost";
// Posted to a run's host window: leave the run running and record it.
constexpr UINT kInterruptMessage = WM_APP + 1;

std::string Trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What a run tells, turned into what the runner prints and reports. The
// message pane's text is printed a whole line at a time, with the console's
// line ends: the end of the pane's last line may still change. Its texts are
// UTF-8, as the window's are, and are passed on as they are.
class CRunToProgress : public IRunObserver {
public:
    CRunToProgress(std::string system, IRunProgress& progress) : m_system(std::move(system)), m_progress(progress) {}

    void ShowRunStatus(const std::string& text, RunStatusLook look) override {
        // The run's last message line comes before its end.
        if (look == RunStatusLook::Failure) PrintRest();
        m_progress.OnStatus(m_system, Trimmed(text));
    }
    void ShowRunOutcome(const std::string& outcome, const std::string& value) override {
        PrintRest();
        const OutcomeStatusText status = OutcomeStatus(outcome, value);
        m_progress.OnStatus(m_system, Trimmed(status.head + status.value + status.tail));
    }
    void ReplaceRunMessages(const std::string& text) override {
        // A file rewritten from its start is printed again from its start,
        // unless it goes on from what was printed.
        if (text.compare(0, m_printed, m_text, 0, m_printed) != 0) {
            m_printed = 0;
            m_owed.clear();
        }
        m_text = text;
        PrintWholeLines();
    }
    void ChangeRunMessagesEnd(std::size_t retract, const std::string& text) override {
        const std::size_t keep = m_text.size() - std::min(retract, m_text.size());
        // Only trailing line ends are ever taken back: those already printed
        // are owed by the text that comes next, and not printed twice.
        if (keep < m_printed) {
            m_owed = m_text.substr(keep, m_printed - keep) + m_owed;
            m_printed = keep;
        }
        m_text.erase(keep);
        m_text += text;
        PrintWholeLines();
    }
    void TellAboutRun(const std::string& text, RunNoticeKind) override {
        // Before the launch a notice is why it was refused (the run's
        // detail); once the run goes, notices are printed as they come.
        m_notice = text;
        if (m_printNotices)
            m_progress.OnStatus(m_system, text);
        else
            m_heldNotices.push_back(text);
    }
    // The run was launched: the notices held so far (a history that could
    // not keep the earlier messages, say) are printed, and later ones at once.
    void PrintNotices() {
        m_printNotices = true;
        for (const std::string& notice : m_heldNotices) m_progress.OnStatus(m_system, notice);
        m_heldNotices.clear();
    }
    void RunEnded(const RunRecord& record) override { m_record = record; }

    // Prints the last line, which had no line end yet.
    void PrintRest() {
        m_owed.clear();
        if (m_printed >= m_text.size()) return;
        const std::string rest = m_text.substr(m_printed);
        m_printed = m_text.size();
        if (rest.find_first_not_of(" \r\n") != std::string::npos) m_progress.OnMessages(m_system, Console(rest) + "\n");
    }

    const std::optional<RunRecord>& Record() const { return m_record; }
    const std::string& Notice() const { return m_notice; }
    const std::string& Text() const { return m_text; }

private:
    void PrintWholeLines() {
        if (!m_owed.empty()) {
            const std::size_t there = std::min(m_text.size() - m_printed, m_owed.size());
            if (m_text.compare(m_printed, there, m_owed, 0, there) != 0) {
                m_owed.clear();  // not what was printed: printed as it is
            } else if (there == m_owed.size()) {
                m_printed += there;
                m_owed.clear();
            } else {
                return;
            }
        }
        const std::string::size_type lineEnd = m_text.rfind('\n');
        if (lineEnd == std::string::npos || lineEnd + 1 <= m_printed) return;
        m_progress.OnMessages(m_system, Console(m_text.substr(m_printed, lineEnd + 1 - m_printed)));
        m_printed = lineEnd + 1;
    }
    // The pane's CR LF line ends become the console's.
    static std::string Console(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (const char c : text)
            if (c != '\r') out += c;
        return out;
    }

    const std::string m_system;
    IRunProgress& m_progress;
    std::string m_text;
    // How much of m_text is printed, and the printed line ends that the text
    // took back since (the text that comes next holds them again).
    std::size_t m_printed = 0;
    std::string m_owed;
    std::string m_notice;
    bool m_printNotices = false;
    std::vector<std::string> m_heldNotices;
    std::optional<RunRecord> m_record;
};

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<COperationRun*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (run != nullptr) {
        switch (message) {
        case WM_UTIL_SHOW_TEXT:
            run->OnRunEvents();
            return 0;
        case WM_TIMER:
            if (wParam == kOperationTimerId) run->OnTimeOutTick();
            return 0;
        case kInterruptMessage:
            run->LeaveRunning(CWindowlessRunEngine::kInterruptedDetail);
            return 0;
        default:
            break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterHostClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HostWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kHostClassName;
        return ::RegisterClassW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

RunOutcome OutcomeOf(const std::string& outcome) {
    if (outcome == kOutcomeCompleted) return RunOutcome::Completed;
    if (outcome == kOutcomeError) return RunOutcome::ErrorResult;
    if (outcome == kOutcomeTimedOut) return RunOutcome::TimedOut;
    if (outcome == kOutcomeLeftRunning) return RunOutcome::Interrupted;
    return RunOutcome::NotStarted;
}

// The engine that the console's control events stop; the handler runs on a
// thread of its own.
std::atomic<CWindowlessRunEngine*> g_controlledEngine{nullptr};

}  // namespace

void CWindowlessRunEngine::TakeConsoleControls(CWindowlessRunEngine* engine) {
    g_controlledEngine = engine;
    ::SetConsoleCtrlHandler(OnConsoleControl, engine != nullptr ? TRUE : FALSE);
}

BOOL WINAPI CWindowlessRunEngine::OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    CWindowlessRunEngine* engine = g_controlledEngine;
    if (engine == nullptr) return FALSE;
    engine->Interrupt();
    // A closed console ends the process once this returns: the runs get a
    // moment to be recorded first.
    if (event == CTRL_CLOSE_EVENT) ::Sleep(3000);
    return TRUE;
}

CWindowlessRunEngine::CWindowlessRunEngine(std::string configurationFolder)
    : m_configurationFolder(std::move(configurationFolder)) {}

std::string CWindowlessRunEngine::WhyNoRunCanStart() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    ::GetVersionExW(&version);
    const std::string platformRefusal = UnsupportedPlatformText(version.dwPlatformId, version.dwMinorVersion);
    if (!platformRefusal.empty()) return platformRefusal;
    if (!IsNfsServerRunning(version.dwPlatformId)) return kNfsServerNotRunningText;
    return std::string();
}

void CWindowlessRunEngine::CatchUpHistory() {
    std::call_once(m_caughtUp, [this] {
        CRunHistory history(HistoryFolderOf(m_configurationFolder));
        CLaunchRecords launches(LaunchRecordsFolderOf(history.Folder()));
        history.WritePending();
        RecordRunsLeftBehind(history, launches);
    });
}

void CWindowlessRunEngine::Interrupt() {
    m_interrupted = true;
    const std::lock_guard<std::mutex> lock(m_hostsMutex);
    for (HWND host : m_hosts) ::PostMessageW(host, kInterruptMessage, 0, 0);
}

SystemRunResult CWindowlessRunEngine::Run(const PlannedRun& planned, IRunProgress& progress) {
    SystemRunResult result;
    result.system = planned.system;
    result.outcome = RunOutcome::Refused;
    if (m_interrupted) {
        result.detail = "not run: TarselRun was interrupted";
        return result;
    }
    CatchUpHistory();
    CRunHistory history(HistoryFolderOf(m_configurationFolder));
    CLaunchRecords launches(LaunchRecordsFolderOf(history.Folder()));
    CRunToProgress observer(planned.system, progress);

    if (!RegisterHostClass()) {
        result.outcome = RunOutcome::NotStarted;
        result.detail = "no window for the run's messages: " + SystemErrorText(::GetLastError());
        return result;
    }
    HWND host = ::CreateWindowExW(0, kHostClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (host == nullptr) {
        result.outcome = RunOutcome::NotStarted;
        result.detail = "no window for the run's messages: " + SystemErrorText(::GetLastError());
        return result;
    }
    {
        COperationRun run(launches, &history, observer);
        run.SetHostWindow(host);
        run.SetTimeOutTicks(planned.timerTicks);
        ::SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));
        {
            const std::lock_guard<std::mutex> lock(m_hostsMutex);
            m_hosts.insert(host);
        }
        OperationRequest request;
        request.system = planned.system;
        request.systemDir = planned.systemDirectory;
        request.deviceType = planned.deviceType;
        request.operationName = planned.operation != nullptr ? planned.operation->displayName : "";
        request.directory = planned.directory;
        request.programName = planned.programName;
        request.kind = planned.operation != nullptr ? planned.operation->versionKind : VersionKind::None;
        request.version = planned.version;
        // An interruption that came before the host was known is taken here.
        const bool launched = !m_interrupted && run.Launch(request);
        if (launched || observer.Record()) observer.PrintNotices();
        if (m_interrupted) run.LeaveRunning(kInterruptedDetail);

        // Until the run ends; a refused launch has no run to wait for.
        MSG message{};
        while (launched && !observer.Record() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        {
            const std::lock_guard<std::mutex> lock(m_hostsMutex);
            m_hosts.erase(host);
        }
        run.Close();
        ::SetWindowLongPtrW(host, GWLP_USERDATA, 0);
    }
    ::DestroyWindow(host);
    observer.PrintRest();

    if (!observer.Record()) {
        // Refused before anything started.
        result.detail = observer.Notice();
        return result;
    }
    const RunRecord& record = *observer.Record();
    result.outcome = OutcomeOf(record.outcome);
    result.detail = record.detail;
    if (result.outcome != RunOutcome::NotStarted) {
        result.started = record.started;
        result.seconds = record.measuredSeconds;
    }
    if (!record.messagesFile.empty())
        result.messagesFile = history.Folder() + "\\" + record.messagesFile;
    result.lastMessageLine = LastMessageLine(observer.Text());
    return result;
}
