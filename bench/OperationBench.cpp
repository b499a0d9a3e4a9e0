// Figures of the operation worker (not a test): prints
//  1. the processor time the process uses over a stretch of a run whose
//     program writes no file at all (and, for comparison, over the same
//     stretch without a run);
//  2. the delay from the moment a result file is complete (closed by its
//     writer) to the window receiving the status text, over several runs.
// The worker is the real CResultPoller; the window is a plain window whose
// message loop stands in for the Utilities window's.
//
// Usage: tarsel_operation_bench [idle seconds, default 30] [runs, default 20]
#include "window/TextConversion.h"
#include "utilities/CResultPoller.h"
#include "utilities/UtilityMessages.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kBenchDirectory = "C:\\tarsel-bench";

LARGE_INTEGER g_statusShownAt{};
const auto g_events = std::make_shared<CRunEventQueue>();

LRESULT CALLBACK BenchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_UTIL_SHOW_TEXT) {
        for (const RunEvent& event : g_events->TakeAll()) {
            if (event.kind == RunEventKind::Outcome) ::QueryPerformanceCounter(&g_statusShownAt);
        }
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

double ProcessorSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto value = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

// Runs the window's message loop for `milliseconds`, or until `done` holds.
template <typename Done>
void Pump(DWORD milliseconds, Done done)
{
    const DWORD start = ::GetTickCount();
    for (DWORD elapsed = 0; !done() && elapsed < milliseconds; elapsed = ::GetTickCount() - start) {
        // Sleeps until a message arrives: `done` changes only with one.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

std::string FreshDirectory(const std::string& name)
{
    const std::string path = std::string(kBenchDirectory) + "\\" + name;
    ::CreateDirectoryA(kBenchDirectory, nullptr);
    ::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr);
    for (const char* file : {"\\oxaconfig_result.txt", "\\oxaconfig_progress.txt", "\\oxaconfig_msg.txt"})
        ::DeleteFileW(WideFromUtf8(path + file).c_str());
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;

    WNDCLASSA wc{};
    wc.lpfnWndProc = &BenchWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = "TarselBenchWindow";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    // 0. The same stretch without a worker: what the process costs anyway.
    {
        Pump(1000, [] { return false; });
        const double before = ProcessorSeconds();
        Pump(static_cast<DWORD>(idleSeconds) * 1000, [] { return false; });
        std::printf("Processor time over %d s without a run (baseline): %.3f s\n", idleSeconds,
                    ProcessorSeconds() - before);
    }

    // 1. A silent run.
    {
        const std::string directory = FreshDirectory("silent");
        CResultPoller poller;
        poller.Start(1, directory, "silent.exe", window, g_events);
        Pump(1000, [] { return false; });
        const double before = ProcessorSeconds();
        Pump(static_cast<DWORD>(idleSeconds) * 1000, [] { return false; });
        const double used = ProcessorSeconds() - before;
        poller.RequestStop();
        poller.Join(CResultPoller::kCloseWaitMs);
        std::printf("Processor time over %d s of a run that writes no file: %.3f s\n", idleSeconds, used);
    }

    // 2. Result file complete -> status text, one fresh run each time.
    std::vector<double> delays;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run) {
        const std::string directory = FreshDirectory("run" + std::to_string(run));
        CResultPoller poller;
        poller.Start(static_cast<unsigned>(run) + 2, directory, "bench.exe", window, g_events);
        // Let the worker settle into its idle wait, at a varying phase.
        Pump(400 + static_cast<DWORD>(run * 37 % 100), [] { return false; });

        g_statusShownAt.QuadPart = 0;
        HANDLE file = ::CreateFileA((directory + "\\oxaconfig_result.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        const char line[] = "Result: Success\r\n";
        DWORD written = 0;
        ::WriteFile(file, line, sizeof line - 1, &written, nullptr);
        ::CloseHandle(file);
        LARGE_INTEGER complete;
        ::QueryPerformanceCounter(&complete);

        Pump(5000, [] { return g_statusShownAt.QuadPart != 0; });
        if (g_statusShownAt.QuadPart == 0) {
            std::printf("run %d: no status text within 5 s\n", run);
            continue;
        }
        delays.push_back(1000.0 * static_cast<double>(g_statusShownAt.QuadPart - complete.QuadPart) /
                         static_cast<double>(frequency.QuadPart));
        poller.Join(CResultPoller::kCloseWaitMs);
    }
    if (!delays.empty()) {
        std::sort(delays.begin(), delays.end());
        std::printf("Result file complete -> status text over %zu runs: median %.1f ms, min %.1f ms, max %.1f ms "
                    "(of which the settle pause %lu ms)\n",
                    delays.size(), delays[delays.size() / 2], delays.front(), delays.back(),
                    static_cast<unsigned long>(CResultPoller::kSettleMs));
    }
    ::DestroyWindow(window);
    return 0;
}
