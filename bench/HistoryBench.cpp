// Figures of the history window (not a test): opens the real window, from
// its real template, on a history file of many runs and prints
//  1. the time from opening the window to the list's first drawn rows
//     (reading the file included), over several openings;
//  2. the process's memory with the window open beside the same figure
//     just before it opened (after one opening on an empty history, so that
//     the libraries the window loads are counted in both).
//
// Usage: tarsel_history_bench [runs in the file, default 100000] [openings, default 5]
#include "window/TextConversion.h"
#include "history/CRunHistoryDlg.h"
#include "history/HistoryFileNames.h"
#include "history/RunRecord.h"
#include "resources/resource.h"
#include "window/AppContext.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kBenchDirectory = "C:\\tarsel-bench";

struct Memory {
    double workingSetMb = 0;
    double committedMb = 0;
};

Memory ProcessMemory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters));
    return {counters.WorkingSetSize / 1048576.0, counters.PagefileUsage / 1048576.0};
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A history of `count` runs over 40 systems, one in eight not successful,
// some details with commas and quotes, as the window would meet it.
std::string MakeHistory(int count) {
    static const char* const kOperations[] = {"Burn Software", "Burn Firmware", "Get Version", "Get Revision",
                                              "Burn SW / FW set", "Tieline Display", "Router Save", "setup.bat"};
    static const char* const kTypes[] = {"rk7", "mx", "lx", "nvx", "qpn"};
    std::string text = RunHistoryHeaderLine();
    text.reserve(static_cast<size_t>(count) * 300);
    RunRecord run;
    run.computer = "SERVICE-PC";
    run.user = "engineer";
    for (int i = 0; i < count; ++i) {
        const long long minute = 29000000LL + i * 7LL;  // minutes since 1970: from 2025 on
        const long long day = minute / 1440;
        // A rough calendar is enough for a benchmark: 28-day months.
        run.started = {2025 + static_cast<int>(day / 336 % 20), 1 + static_cast<int>(day / 28 % 12),
                       1 + static_cast<int>(day % 28), static_cast<int>(minute / 60 % 24),
                       static_cast<int>(minute % 60), i % 60, 60};
        run.ended = run.started;
        run.seconds = 5 + i % 900;
        const char* operation = kOperations[i % 8];
        run.kind = i % 8 == 7 ? kRunKindUpdate : kRunKindOperation;
        run.system = std::string("k") + static_cast<char>('a' + i % 26) + "xy-" + kTypes[i % 5] + "0" +
                     std::to_string(1 + i % 8 % 9);
        run.operation = operation;
        run.version = i % 3 == 0 ? "rk7sw2." + std::to_string(i % 17) + ".0" : "";
        run.program = i % 8 == 7 ? "cmd /c rk7-UPGRADE.bat " + run.system : "burnsw.bat";
        run.workingDirectory = "C:\\oxa\\" + run.system + "\\burn\\software";
        const bool failed = i % 8 == 3;
        run.outcome = failed ? kOutcomeError : (run.kind == kRunKindUpdate ? kOutcomeSucceeded : kOutcomeCompleted);
        run.detail = failed ? "Result: \"flash, block " + std::to_string(i % 64) + "\" failed" : "";
        run.messagesFile = KeptMessagesFileName(run.started, run.system, operation);
        text += RunRecordLine(run);
    }
    return text;
}

// What one opening measured.
struct Opening {
    LARGE_INTEGER opened{};
    LARGE_INTEGER firstRows{};
    Memory memoryOpen;
    bool drawn = false;
    HWND dialog = nullptr;
};

Opening* g_opening = nullptr;

LRESULT CALLBACK WatchListPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && g_opening != nullptr && !g_opening->drawn &&
        ::SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0) > 0) {
        ::QueryPerformanceCounter(&g_opening->firstRows);
        g_opening->memoryOpen = ProcessMemory();
        g_opening->drawn = true;
        ::PostMessageW(g_opening->dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return result;
}

void OnCreated(win::CDialogBase& dialog, void*) {
    if (g_opening == nullptr) return;
    g_opening->dialog = dialog.GetHwnd();
    HWND list = ::GetDlgItem(dialog.GetHwnd(), IDC_HISTORY_LIST);
    ::SetWindowSubclass(list, &WatchListPaint, 1, 0);
    // An empty list never draws rows: the window closes at once.
    if (::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0)
        ::PostMessageW(dialog.GetHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

Opening Open(const std::string& folder) {
    Opening opening;
    g_opening = &opening;
    CRunHistoryDlg dialog(folder, nullptr, [](const std::string&) { return std::string(); });
    ::QueryPerformanceCounter(&opening.opened);
    dialog.DoModal();
    g_opening = nullptr;
    return opening;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int openings = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    win::CAppContext::SetAppName("Tarsel Install Utility");
    win::CDialogBase::SetCreatedHook(&OnCreated, nullptr);

    ::CreateDirectoryA(kBenchDirectory, nullptr);
    const std::string emptyFolder = std::string(kBenchDirectory) + "\\empty-history";
    const std::string folder = std::string(kBenchDirectory) + "\\history";
    ::CreateDirectoryW(WideFromUtf8(emptyFolder).c_str(), nullptr);
    ::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);
    ::DeleteFileW(WideFromUtf8(emptyFolder + "\\" + kHistoryFileName).c_str());
    {
        const std::string text = MakeHistory(runs);
        std::ofstream file(folder + "\\" + kHistoryFileName, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::printf("History file: %d runs, %.1f MB\n", runs, text.size() / 1048576.0);
    }

    // The window once on an empty history: its libraries and fonts loaded.
    Open(emptyFolder);

    std::vector<double> times;
    Memory without{};
    Memory with{};
    for (int i = 0; i < openings; ++i) {
        const Memory before = ProcessMemory();
        const Opening opening = Open(folder);
        if (!opening.drawn) {
            std::printf("opening %d: no rows drawn\n", i + 1);
            return 1;
        }
        times.push_back(Seconds(opening.opened, opening.firstRows));
        if (i == 0) {
            without = before;
            with = opening.memoryOpen;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("Opening the window -> first rows drawn over %d openings: median %.3f s, min %.3f s, max %.3f s "
                "(goal: under 0.5 s)\n",
                openings, times[times.size() / 2], times.front(), times.back());
    std::printf("Process memory          working set   committed\n");
    std::printf("  without the window    %8.1f MB    %8.1f MB\n", without.workingSetMb, without.committedMb);
    std::printf("  with it open          %8.1f MB    %8.1f MB\n", with.workingSetMb, with.committedMb);
    std::printf("  more with it open     %8.1f MB    %8.1f MB   (goal: under 50 MB)\n",
                with.workingSetMb - without.workingSetMb, with.committedMb - without.committedMb);
    const Memory after = ProcessMemory();
    std::printf("  after it closed       %8.1f MB    %8.1f MB\n", after.workingSetMb, after.committedMb);
    return 0;
}
