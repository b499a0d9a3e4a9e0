// Figures of the Utilities window's message pane on long operation logs (not
// a test). The real window, from its real template, runs Get Version on a
// system under C:\oxa; its operation program is the stand-in program of the
// window tests, which appends N lines of about 100 bytes to the message
// file, one write each, 2,000 lines a second as a program logging a long
// burn would (or at another rate, or as fast as it can), and then writes its
// result. (Written as fast as it can, 20,000 lines take under a second and
// the window sees the log grow only once or twice.) For each N:
//  - the processor time of this process (the window and its worker; the
//    operation program's own time is not counted) from Execute Utility until
//    the last line is in the pane and the outcome in the status line, and of
//    it the time of the window's thread (the window, its pane, the pane's
//    control);
//  - the worst and the median time the window takes to answer a message
//    (WM_NULL) sent to it every 50 ms from another thread over that time;
//  - the time from the program's last write to the last line in the pane.
// Side by side, the same figures of a bare edit control and a bare rich edit
// control of the pane's size, font and colours, with nothing of the program:
// each given the same lines at the same rate, as the pane takes them (once
// a tick of the pane's timer, all that was written, at most 32 KB a time,
// the ticks one after the other while more than 32 KB waits);
// what they cost is the controls' own part. Then how the processor time
// grows with the lines, and the processor time over a stretch of a run that
// wrote one line and is then silent (beside the same stretch with the window
// open and no run). Each goal is printed with whether it is met.
//
// Usage: tarsel_pane_bench [line counts, default 5000,20000] [silent seconds, default 30]
//                          [lines a second, default 2000; 0: as fast as the program writes]
//                          [bytes per line, default 100]
#include "history/HistoryFileNames.h"
#include "resources/resource.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/UtilityMessages.h"
#include "window/AppContext.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include "BenchClock.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <windows.h>
#include <richedit.h>
#include <tlhelp32.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kSystem = "rova-rk701";
const std::string kSystemDirectory = std::string("C:\\oxa\\") + kSystem;
const std::string kWorkDirectory = kSystemDirectory + "\\version";
const std::string kProgram = kWorkDirectory + "\\getver.exe";
const char* const kCompleted = "OPERATION COMPLETED";

// Goals: 20,000 lines in at most 1.5 s of processor time, the window
// answering within 100 ms, four times the lines at most five times the time,
// the last line shown within 1 s of its writing, and a silent run under
// 0.1 s in 30 s (scaled to a shorter stretch).
constexpr unsigned long kGoalLines = 20000;
constexpr double kGoalSeconds = 1.5;
constexpr double kGoalWorstAnswerMs = 100;
constexpr double kGoalGrowthPerLineGrowth = 5.0 / 4.0;
constexpr double kGoalLastLineSeconds = 1.0;
constexpr double kGoalSilentSecondsPer30s = 0.1;

// How the bare controls are given the lines: as the window gives them to
// its pane.
constexpr UINT kBareTickMs = kPaneTimerPeriodMs;
constexpr size_t kBareChangeBytes = 32 * 1024;

// How long the window is given to answer one message, to show a line, to
// end a run.
constexpr DWORD kSendTimeoutMs = 60000;
constexpr DWORD kProbePeriodMs = 50;
constexpr DWORD kPanePollMs = 10;
constexpr DWORD kShowLineTimeoutMs = 30000;
constexpr DWORD kAfterOutcomeTimeoutMs = 10000;

DWORD RunTimeoutMs(unsigned long lines, unsigned long perSecond) {
    return 120000 + 20 * lines + (perSecond != 0 ? 1000 * (lines / perSecond) : 0);
}

double ProcessorSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto value = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

// The processor time of one thread of this process, in seconds.
double ThreadSeconds(DWORD threadId) {
    win::UniqueHandleKernel thread(::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId));
    FILETIME created, exited, kernel, user;
    if (!thread || !::GetThreadTimes(thread.get(), &created, &exited, &kernel, &user)) return 0;
    const auto value = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

// The utility configuration: the 24 operation blocks, each applying to RK7;
// Get Version runs getver.exe in the system's "version" directory. No
// time-out (TIMER_TICKS 0).
std::string Configuration() {
    const char* const blocks[] = {
        "NET_VERIFICATION", "BURN_SOFTWARE", "BURN_FIRMWARE", "BURN_SOFTWARE_FIRMWARE", "BURN_ENCODING",
        "GET_ENCODING", "BURN_LOGOS", "GET_SYSTEM_INFO", "GET_VERSION", "GET_REVISION", "NFS_MOUNT",
        "TELNET_CONNECTION", "ROUTER_SAVE", "ROUTER_LOAD", "TIELINE_DISPLAY", "TIELINE_CLEAR", "LOCKS_DISPLAY",
        "LOCKS_CLEAR", "BURN_FW_SINGLE", "SET_IP_ADRS", "CHASSIS_OPERATIONS", "ENCODING_SAVE", "ENCODING_EDIT",
        "SAVE_SYSTEM_INFO"};
    std::ostringstream file;
    file << "SYSTEM_PATH C:\\oxa\nDEVICE_TYPES ALL, RK7\nTIMER_TICKS 0\n";
    for (const std::string block : blocks) {
        const bool getVersion = block == "GET_VERSION";
        file << block << "_BEGIN\nDIRECTORY\t" << (getVersion ? "version" : "ops") << "\nPROGRAM_NAME\t"
             << (getVersion ? "getver.exe" : "op.exe") << "\nDEVICES\t\tRK7\n" << block << "_END\n";
    }
    return file.str();
}

// Sends `message` to the window and waits at most kSendTimeoutMs for it to
// be handled; 0 when it was not.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result) == 0) return 0;
    return static_cast<LRESULT>(result);
}

// Characters a rich edit control holds.
LRESULT RichEditLength(HWND control) {
    GETTEXTLENGTHEX request{};
    request.flags = GTL_NUMCHARS | GTL_PRECISE;
    request.codepage = 1200;
    return Send(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0);
}

// True when the pane's text ends with `marker` and a line end. Cheap, as
// it is asked every few milliseconds while the window is measured: the
// length first (the pane holds `expected` characters once it has every
// line), then only the end of the text.
bool PaneEndsWith(HWND dialog, const std::string& marker, LRESULT expected) {
    HWND pane = ::GetDlgItem(dialog, IDC_MESSAGES);
    const LRESULT length = RichEditLength(pane);
    if (length < expected) return false;
    // The pane is a window of UTF-16 text: it answers in UTF-16.
    wchar_t buffer[256] = L"";
    TEXTRANGEW range{};
    range.chrg.cpMin = static_cast<LONG>(std::max<LRESULT>(0, length - 255));
    range.chrg.cpMax = static_cast<LONG>(length);
    range.lpstrText = buffer;
    DWORD_PTR copied = 0;
    if (::SendMessageTimeoutW(pane, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range), SMTO_NORMAL, kSendTimeoutMs,
                              &copied) == 0)
        return false;
    std::string text;
    for (const wchar_t* c = buffer; *c != L'\0'; ++c) text += *c < 0x80 ? static_cast<char>(*c) : '?';
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text.size() >= marker.size() && text.compare(text.size() - marker.size(), marker.size(), marker) == 0;
}

std::string StatusText(HWND dialog) {
    char buffer[256] = "";
    Send(::GetDlgItem(dialog, IDC_STATUS), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// Sends WM_NULL to the window every kProbePeriodMs from a thread of its own
// and keeps each round trip, from its start until it is stopped.
class AnswerProbe {
public:
    explicit AnswerProbe(HWND hwnd) : m_thread([this, hwnd] { Probe(hwnd); }) {}
    ~AnswerProbe() { Stop(); }
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    // Ends the probing; the round trips in milliseconds.
    std::vector<double> Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_roundTrips;
    }

private:
    void Probe(HWND hwnd) {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        const long long period = frequency.QuadPart * kProbePeriodMs / 1000;
        long long next = Counter();
        while (!m_stop) {
            const long long now = Counter();
            if (now < next) {
                ::Sleep(static_cast<DWORD>(std::max<long long>(1, (next - now) * 1000 / frequency.QuadPart)));
                continue;
            }
            const long long sent = Counter();
            Send(hwnd, WM_NULL, 0, 0);
            m_roundTrips.push_back(1000.0 * SecondsBetween(sent, Counter()));
            // Every period from the first send; a late answer sends the next at once.
            next = std::max(next + period, sent);
        }
    }

    std::atomic<bool> m_stop{false};
    std::vector<double> m_roundTrips;
    std::thread m_thread;
};

// Selects the system and chooses Get Version.
bool ChooseGetVersion(HWND dialog) {
    if (!ui::SelectComboItem(dialog, IDC_SYSTEM_LIST, kSystem) ||
        !ui::WaitUntil([&] { return ui::ComboSelectedText(dialog, IDC_SYSTEM_LIST) == kSystem; })) {
        std::printf("The system %s is not offered by the window.\n", kSystem);
        return false;
    }
    ui::ClickItem(dialog, IDC_GET_VERSION);
    if (!ui::WaitUntil(
            [&] { return Send(::GetDlgItem(dialog, IDC_GET_VERSION), BM_GETCHECK, 0, 0) == BST_CHECKED; })) {
        std::printf("Get Version could not be chosen.\n");
        return false;
    }
    return true;
}

// The stand-in program's script for the next run, with nothing left of an
// earlier run beside it.
void PrepareRun(const std::string& script) {
    testenv::WriteFile(kWorkDirectory + "\\getver.script", script);
    for (const char* name : {"fake_operation_record.txt", "fake_operation_line_times.txt"})
        ::DeleteFileW(WideFromUtf8(kWorkDirectory + "\\" + name).c_str());
}

// The process id the stand-in program recorded, 0 when none (yet).
DWORD RecordedProcessId() {
    std::istringstream record(testenv::ReadFile(kWorkDirectory + "\\fake_operation_record.txt"));
    std::string line;
    while (std::getline(record, line)) {
        if (line.rfind("pid=", 0) == 0) return static_cast<DWORD>(std::strtoul(line.c_str() + 4, nullptr, 10));
    }
    return 0;
}

// Gives the stand-in program `waitMs` to end by itself, then ends it.
void EndStandIn(DWORD processId, DWORD waitMs) {
    if (processId == 0) return;
    win::UniqueHandleKernel process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process) return;
    if (::WaitForSingleObject(process.get(), waitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), 5000);
    }
}

struct LogRun {
    unsigned long lines = 0;
    bool launched = false;
    bool lastLineShown = false;
    bool completed = false;
    std::string status;
    double processorSeconds = 0;
    // Of it, the window's thread (the window, its pane and the pane's
    // control); the rest is the worker's and the measuring's.
    double windowThreadSeconds = 0;
    double worstAnswerMs = 0;
    double medianAnswerMs = 0;
    size_t answers = 0;
    // From the program's first write to its last; negative when unknown.
    double writingSeconds = -1;
    // From the program's last write to the last line in the pane; negative
    // when either is unknown.
    double lastLineDelaySeconds = -1;
    // The pane's font and outer size, for the bare control of the comparison.
    LOGFONTW paneFont{};
    SIZE paneSize{};
};

// A line as the pane shows the stand-in's: a leading blank, about `bytes`
// bytes in words, ending with its number in brackets.
std::string PaneLine(unsigned long number, unsigned long count, unsigned long bytes) {
    std::string line = " Block " + std::to_string(number) + " of " + std::to_string(count) + " written, verified:";
    const std::string end = " [" + std::to_string(number) + "]\r\n";
    static const char* const kWords[] = {" flash", " sector", " checksum", " ok"};
    for (size_t word = 0; line.size() + end.size() < bytes + 1; ++word) line += kWords[word % 4];
    return line + end;
}

// A bare control, with nothing of the program, given the same lines.
enum class BareKind { Edit, RichEdit };

const char* BareName(BareKind kind) { return kind == BareKind::Edit ? "bare edit control" : "bare rich edit control"; }

struct BareRun {
    bool made = false;
    // Every line was given.
    bool whole = false;
    double processorSeconds = 0;
    double worstAnswerMs = 0;
    double medianAnswerMs = 0;
    size_t answers = 0;
    // From the moment the last line is due (as the program writes it) to
    // its being in the control.
    double lastLineDelaySeconds = -1;
};

// A control of `kind`, of the pane's style, font and outer size (a rich
// edit control also with its plain text, no undo, no limit and its
// colours), in a window thread of its own. The lines are due at `perSecond`
// from the start (all at once for 0), and the control is given them as the
// window gives its pane text: once a tick, all that is due, at most 32 KB
// a time, cut after a line end. Its processor time and answers are
// measured as the window's are. (The rich edit control is given the pane's
// colours; the edit control, which asks its parent for colours and has
// none, draws in the system's.)
BareRun MeasureBareControl(BareKind kind, unsigned long lines, unsigned long perSecond, unsigned long bytes,
                           const LOGFONTW& font, SIZE size) {
    std::string text;
    std::vector<size_t> lineEnds;
    for (unsigned long number = 1; number <= lines; ++number) {
        text += PaneLine(number, lines, bytes);
        lineEnds.push_back(text.size());
    }
    BareRun run;
    win::UniqueHandleKernel ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    win::UniqueHandleKernel go(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    win::UniqueHandleKernel done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HWND control = nullptr;
    DWORD threadId = 0;
    std::thread window([&] {
        threadId = ::GetCurrentThreadId();
        const bool rich = kind == BareKind::RichEdit;
        control = ::CreateWindowExW(WS_EX_CLIENTEDGE, rich ? L"RICHEDIT50W" : L"EDIT", L"",
                                    WS_POPUP | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL |
                                        (rich ? ES_DISABLENOSCROLL : 0),
                                    0, 0, size.cx, size.cy, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        win::UniqueFont handle(::CreateFontIndirectW(&font));
        if (control != nullptr) {
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(handle.get()), FALSE);
            if (rich) {
                ::SendMessageW(control, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_SINGLECODEPAGE, 0);
                ::SendMessageW(control, EM_SETUNDOLIMIT, 0, 0);
                ::SendMessageW(control, EM_EXLIMITTEXT, 0, INT_MAX);
                ::SendMessageW(control, EM_SETBKGNDCOLOR, 0, RGB(0xEE, 0xEE, 0xEE));
                CHARFORMATW format{};
                format.cbSize = sizeof format;
                format.dwMask = CFM_COLOR;
                format.crTextColor = RGB(0, 0, 0xAA);
                ::SendMessageW(control, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
                ::SendMessageW(control, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
            } else {
                ::SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
            }
        }
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::SetEvent(ready.get());
        if (control == nullptr) return;
        ::WaitForSingleObject(go.get(), INFINITE);

        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        const long long start = Counter();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, kBareTickMs, nullptr);
        size_t given = 0;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_TIMER && msg.hwnd == nullptr && given < text.size()) {
                const long long elapsed = Counter() - start;
                const unsigned long due =
                    perSecond == 0 ? lines
                                   : static_cast<unsigned long>(std::min<long long>(
                                         lines, elapsed * static_cast<long long>(perSecond) / frequency.QuadPart + 1));
                const size_t available = lineEnds[due - 1];
                if (available > given) {
                    size_t length = available - given;
                    if (length > kBareChangeBytes) {
                        const size_t lineEnd = text.rfind("\r\n", given + kBareChangeBytes - 2);
                        length = lineEnd != std::string::npos && lineEnd > given ? lineEnd + 2 - given : kBareChangeBytes;
                    }
                    const std::string piece = text.substr(given, length);
                    if (rich) {
                        GETTEXTLENGTHEX request{GTL_NUMCHARS | GTL_PRECISE, 1200};
                        const LONG end = static_cast<LONG>(
                            ::SendMessageW(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0));
                        CHARRANGE range{end, end};
                        ::SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
                    } else {
                        ::SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(-1), -1);
                    }
                    // The text in UTF-16, converted as the window converts it.
                    const std::wstring wide = WideFromUtf8(piece);
                    ::SendMessageW(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
                    given += length;
                    // A backlog of more than a whole change goes in one change after the other.
                    ::SetTimer(nullptr, timer, available - given >= kBareChangeBytes ? USER_TIMER_MINIMUM : kBareTickMs,
                               nullptr);
                    if (given == text.size()) {
                        const long long lastDue =
                            perSecond == 0 ? start
                                           : start + frequency.QuadPart * static_cast<long long>(lines - 1) /
                                                         static_cast<long long>(perSecond);
                        run.lastLineDelaySeconds = SecondsBetween(lastDue, Counter());
                        run.whole = true;
                        ::SetEvent(done.get());
                    }
                }
                continue;
            }
            ::DispatchMessageW(&msg);
        }
        ::KillTimer(nullptr, timer);
        ::DestroyWindow(control);
    });
    ::WaitForSingleObject(ready.get(), INFINITE);
    run.made = control != nullptr;
    if (run.made) {
        AnswerProbe probe(control);
        const double before = ProcessorSeconds();
        ::SetEvent(go.get());
        ::WaitForSingleObject(done.get(), RunTimeoutMs(lines, perSecond));
        run.processorSeconds = ProcessorSeconds() - before;
        std::vector<double> answers = probe.Stop();
        if (!answers.empty()) {
            std::sort(answers.begin(), answers.end());
            run.worstAnswerMs = answers.back();
            run.medianAnswerMs = answers[answers.size() / 2];
            run.answers = answers.size();
        }
        ::PostThreadMessageW(threadId, WM_QUIT, 0, 0);
    }
    window.join();
    return run;
}

LogRun MeasureLog(unsigned long lines, unsigned long perSecond, unsigned long bytes) {
    PrepareRun("record\nlines " + std::to_string(lines) + " " + std::to_string(bytes) + " " +
               std::to_string(perSecond) + "\nresult Success\n");
    const std::string lastMarker = "[" + std::to_string(lines) + "]";
    // The pane counts each line end as one character.
    LRESULT expectedLength = 0;
    for (unsigned long number = 1; number <= lines; ++number)
        expectedLength += static_cast<LRESULT>(PaneLine(number, lines, bytes).size()) - 1;
    LogRun run;
    run.lines = lines;
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
    CUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        run.launched = ChooseGetVersion(hwnd);
        if (!run.launched) return;
        HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
        ::GetObjectW(reinterpret_cast<HFONT>(Send(pane, WM_GETFONT, 0, 0)), sizeof run.paneFont, &run.paneFont);
        RECT outer{};
        ::GetWindowRect(pane, &outer);
        run.paneSize = {outer.right - outer.left, outer.bottom - outer.top};
        AnswerProbe probe(hwnd);
        const DWORD windowThread = ::GetWindowThreadProcessId(hwnd, nullptr);
        const double windowThreadBefore = ThreadSeconds(windowThread);
        const double processorBefore = ProcessorSeconds();
        ui::ClickItem(hwnd, IDC_EXECUTE);
        long long shownAt = 0;
        const DWORD start = ::GetTickCount();
        DWORD completedAt = 0;
        for (unsigned poll = 0;; ++poll) {
            if (!run.lastLineShown && PaneEndsWith(hwnd, lastMarker, expectedLength)) {
                run.lastLineShown = true;
                shownAt = Counter();
            }
            // The outcome is not timed: looked for only now and then.
            if (!run.completed && (run.lastLineShown || poll % 10 == 0) && StatusText(hwnd) == kCompleted) {
                run.completed = true;
                completedAt = ::GetTickCount();
            }
            if (run.lastLineShown && run.completed) break;
            const DWORD now = ::GetTickCount();
            const bool outOfTime = now - start > RunTimeoutMs(lines, perSecond) ||
                                   (run.completed && now - completedAt > kAfterOutcomeTimeoutMs);
            if (outOfTime) break;
            ::Sleep(kPanePollMs);
        }
        run.processorSeconds = ProcessorSeconds() - processorBefore;
        run.windowThreadSeconds = ThreadSeconds(windowThread) - windowThreadBefore;
        std::vector<double> answers = probe.Stop();
        run.status = StatusText(hwnd);
        if (!answers.empty()) {
            std::sort(answers.begin(), answers.end());
            run.worstAnswerMs = answers.back();
            run.medianAnswerMs = answers[answers.size() / 2];
            run.answers = answers.size();
        }
        // The moments of the program's first and last write.
        std::istringstream written(testenv::ReadFile(kWorkDirectory + "\\fake_operation_line_times.txt"));
        long long firstWrite = 0, lastWrite = 0;
        if (written >> firstWrite >> lastWrite) {
            run.writingSeconds = SecondsBetween(firstWrite, lastWrite);
            if (run.lastLineShown) run.lastLineDelaySeconds = SecondsBetween(lastWrite, shownAt);
        }
    });
    EndStandIn(RecordedProcessId(), 5000);
    return run;
}

struct SilentRun {
    bool lineShown = false;
    double processorSeconds = 0;
};

// The processor time over `seconds` with the window open: over a run whose
// program wrote one message line and is then silent, from the line's
// showing on; or, without `withRun`, with no run at all.
SilentRun MeasureIdle(int seconds, bool withRun) {
    PrepareRun("record\nmessage Waiting for the device to answer [1]\nhang\n");
    SilentRun run;
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
    CUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        if (withRun) {
            if (!ChooseGetVersion(hwnd)) return;
            ui::ClickItem(hwnd, IDC_EXECUTE);
            run.lineShown = ui::WaitUntil([&] { return PaneEndsWith(hwnd, "[1]", 1); }, kShowLineTimeoutMs);
            if (!run.lineShown) return;
        } else {
            ::Sleep(1000);
        }
        const double before = ProcessorSeconds();
        ::Sleep(static_cast<DWORD>(seconds) * 1000);
        run.processorSeconds = ProcessorSeconds() - before;
        // Leaving the driver presses Done and answers its question with Yes.
    });
    if (withRun) EndStandIn(RecordedProcessId(), 0);
    return run;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

std::vector<unsigned long> LineCounts(const char* text) {
    std::vector<unsigned long> counts;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const unsigned long count = std::strtoul(item.c_str(), nullptr, 10);
        if (count > 0) counts.push_back(count);
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<unsigned long> counts = LineCounts(argc > 1 ? argv[1] : "5000,20000");
    const int silentSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const unsigned long perSecond = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2000;
    const unsigned long bytes = argc > 4 ? std::max(40ul, std::strtoul(argv[4], nullptr, 10)) : 100;
    if (counts.empty()) {
        std::printf("Usage: tarsel_pane_bench [line counts, default 5000,20000] [silent seconds, default 30] "
                    "[lines a second, default 2000; 0: as fast as the program writes] [bytes per line, default 100]\n");
        return 2;
    }
    std::sort(counts.begin(), counts.end());
    win::CAppContext::SetAppName("Tarsel Install Utility");

    // The system under C:\oxa with the stand-in as Get Version's program,
    // and the configuration beside this program, where the window reads it.
    const std::string configurationPath = testenv::TestProgramDirectory() + "\\TarselInstallUtility.ini";
    testenv::RemoveTree("C:\\oxa");
    for (const std::string& directory : {std::string("C:\\oxa"), kSystemDirectory, kWorkDirectory})
        ::CreateDirectoryW(WideFromUtf8(directory).c_str(), nullptr);
    if (!testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_OPERATION_PATH), kProgram)) {
        std::printf("Could not copy the stand-in operation program to %s\n", kProgram.c_str());
        return 1;
    }
    testenv::WriteFile(configurationPath, Configuration());

    std::printf("Message pane: Get Version in the Utilities window, its program appending lines of about %lu bytes, "
                "one write each, %s, then its result\n\n",
                bytes, perSecond == 0 ? "as fast as it can" : (std::to_string(perSecond) + " a second").c_str());
    std::printf("%8s  %15s  %15s  %15s  %15s  %8s  %13s  %s\n", "lines", "processor time", "window thread",
                "worst answer", "median answer", "answers", "writing took", "last line written -> shown");
    std::vector<LogRun> runs;
    for (unsigned long lines : counts) {
        const LogRun run = MeasureLog(lines, perSecond, bytes);
        runs.push_back(run);
        if (!run.launched) {
            std::printf("%8lu  not launched\n", lines);
            continue;
        }
        char delay[64];
        if (run.lastLineDelaySeconds >= 0)
            std::snprintf(delay, sizeof delay, "%.3f s", run.lastLineDelaySeconds);
        else
            std::snprintf(delay, sizeof delay, "last line not shown");
        std::printf("%8lu  %13.3f s  %13.3f s  %12.1f ms  %12.1f ms  %8zu  %11.3f s  %s%s%s\n", lines,
                    run.processorSeconds, run.windowThreadSeconds, run.worstAnswerMs, run.medianAnswerMs, run.answers, run.writingSeconds, delay,
                    run.completed ? "" : ", status: ", run.completed ? "" : run.status.c_str());
        std::fflush(stdout);
    }

    // The bare controls, given the same lines at the same rate.
    LOGFONTW paneFont{};
    SIZE paneSize{};
    for (const LogRun& run : runs) {
        if (run.launched) paneFont = run.paneFont, paneSize = run.paneSize;
    }
    std::vector<BareRun> bare[2];
    const BareKind kinds[2] = {BareKind::Edit, BareKind::RichEdit};
    for (int kind = 0; kind < 2; ++kind) {
        for (unsigned long lines : counts) bare[kind].push_back(MeasureBareControl(kinds[kind], lines, perSecond, bytes, paneFont, paneSize));
    }

    std::printf("\nSide by side: the window, and bare controls of its pane's size and font given the same lines at the "
                "same rate, once every %u ms, at most %zu KB a time (growth: against the %lu lines)\n",
                kBareTickMs, kBareChangeBytes / 1024, counts.front());
    std::printf("%-24s %8s  %15s  %7s  %13s  %13s  %8s  %s\n", "", "lines", "processor time", "growth", "worst answer",
                "median answer", "answers", "last line written -> shown");
    const auto row = [&](const char* name, unsigned long lines, bool whole, double seconds, double first,
                         double worst, double median, size_t answers, double delay) {
        char growth[32] = "";
        if (lines != counts.front() && first > 0) std::snprintf(growth, sizeof growth, "%.2fx", seconds / first);
        char shown[64];
        if (whole && delay >= 0)
            std::snprintf(shown, sizeof shown, "%.3f s", delay);
        else
            std::snprintf(shown, sizeof shown, "last line not shown");
        std::printf("%-24s %8lu  %13.3f s  %7s  %10.1f ms  %10.1f ms  %8zu  %s\n", name, lines, seconds, growth, worst,
                    median, answers, shown);
    };
    for (size_t i = 0; i < counts.size(); ++i) {
        const LogRun& run = runs[i];
        if (run.launched)
            row("Utilities window", run.lines, run.lastLineShown && run.completed, run.processorSeconds,
                runs.front().processorSeconds, run.worstAnswerMs, run.medianAnswerMs, run.answers,
                run.lastLineDelaySeconds);
        for (int kind = 0; kind < 2; ++kind) {
            const BareRun& control = bare[kind][i];
            if (!control.made) {
                std::printf("%-24s %8lu  could not be made\n", BareName(kinds[kind]), counts[i]);
                continue;
            }
            row(BareName(kinds[kind]), counts[i], control.whole, control.processorSeconds,
                bare[kind].front().processorSeconds, control.worstAnswerMs, control.medianAnswerMs, control.answers,
                control.lastLineDelaySeconds);
        }
    }
    std::fflush(stdout);

    const SilentRun idle = MeasureIdle(silentSeconds, false);
    const SilentRun silent = MeasureIdle(silentSeconds, true);
    std::printf("\nProcessor time over %d s with the window open and no run (for comparison): %.3f s\n", silentSeconds,
                idle.processorSeconds);
    if (silent.lineShown)
        std::printf("Processor time over %d s of a run that wrote one line and is then silent: %.3f s\n",
                    silentSeconds, silent.processorSeconds);
    else
        std::printf("The silent run's line was not shown within %lu s\n",
                    static_cast<unsigned long>(kShowLineTimeoutMs / 1000));

    std::printf("\nGoals\n");
    bool allMet = true;
    for (const LogRun& run : runs) {
        if (!run.launched) {
            allMet = false;
            continue;
        }
        const bool whole = run.lastLineShown && run.completed;
        if (run.lines == kGoalLines) {
            const bool timeMet = whole && run.processorSeconds <= kGoalSeconds;
            allMet = allMet && timeMet;
            std::printf("  %lu lines: processor time %.3f s, goal at most %.1f s: %s\n", run.lines,
                        run.processorSeconds, kGoalSeconds, Verdict(timeMet));
        }
        const bool answerMet = whole && run.worstAnswerMs <= kGoalWorstAnswerMs;
        allMet = allMet && answerMet;
        std::printf("  %lu lines: worst answer %.1f ms, goal at most %.0f ms: %s%s\n", run.lines, run.worstAnswerMs,
                    kGoalWorstAnswerMs, Verdict(answerMet),
                    whole ? "" : " (the run did not end with its last line shown)");
        const bool delayMet = whole && run.lastLineDelaySeconds >= 0 && run.lastLineDelaySeconds <= kGoalLastLineSeconds;
        allMet = allMet && delayMet;
        std::printf("  %lu lines: last line shown %.3f s after its writing, goal at most %.1f s: %s\n", run.lines,
                    run.lastLineDelaySeconds, kGoalLastLineSeconds, Verdict(delayMet));
    }
    if (runs.size() >= 2 && runs.front().launched && runs.back().launched && runs.front().processorSeconds > 0) {
        const double lineGrowth = static_cast<double>(runs.back().lines) / static_cast<double>(runs.front().lines);
        const double growth = runs.back().processorSeconds / runs.front().processorSeconds;
        const double goal = kGoalGrowthPerLineGrowth * lineGrowth;
        const auto whole = [](const LogRun& run) { return run.lastLineShown && run.completed; };
        const bool met = whole(runs.front()) && whole(runs.back()) && growth <= goal;
        allMet = allMet && met;
        std::printf("  growth %lu vs %lu lines (%.1fx the lines): %.2fx the processor time, goal at most %.2fx: %s\n",
                    runs.back().lines, runs.front().lines, lineGrowth, growth, goal, Verdict(met));
    }
    {
        const double goal = kGoalSilentSecondsPer30s * silentSeconds / 30.0;
        const bool met = silent.lineShown && silent.processorSeconds < goal;
        allMet = allMet && met;
        std::printf("  silent run: %.3f s over %d s, goal under %.3f s%s: %s\n", silent.processorSeconds, silentSeconds,
                    goal, silentSeconds == 30 ? "" : " (0.1 s in 30 s, scaled)", Verdict(met));
    }
    if (std::find(counts.begin(), counts.end(), kGoalLines) == counts.end())
        std::printf("  (the processor time goal is for %lu lines, not run here)\n", kGoalLines);
    std::printf("%s\n", allMet ? "All goals met." : "Not all goals met.");

    ::DeleteFileW(WideFromUtf8(configurationPath).c_str());
    testenv::RemoveTree("C:\\oxa");
    return 0;
}
