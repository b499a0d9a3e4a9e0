// Figures of TarselRun.exe, the command-line runner (not a test). The runner
// is run as a process, as a scheduled task runs it: a copy of it with its
// configuration beside it, systems under C:\oxa whose Get Version program is
// the stand-in operation program of the tests, and the tests' do-nothing
// program running as the NFS server. Its standard output is read from a pipe
// as it comes. Side by side, in one run:
//  - Get Version on N systems (default 40) whose program answers at once
//    ("result Success"), one after another and with --parallel P (default
//    8): the wall time from the runner's start to its end, beside the floor
//    the result file's settle pause sets, and the runner's own processor time
//    (user and kernel, its programs not counted) divided by the runs;
//  - Get Version on one system whose program appends a long log (default
//    20,000 lines of about 100 bytes, one write each, as fast as it can) and
//    then its result: the runner's processor time, and the time from the
//    program's last write to the moment the runner's line for it arrives on
//    the pipe (both taken with QueryPerformanceCounter on this machine).
// Nothing is asserted; the goal of the long log's processor time is printed
// beside it. Where GetProcessTimes answers for another process with the
// caller's own times (as Wine does), the runner's processor time is followed
// in the system's process list instead.
//
// Usage: tarsel_runner_bench [systems, default 40] [side by side, default 8] [log lines, default 20000]
#include "utilities/CResultPoller.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include "BenchClock.h"
#include "TestEnvironment.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned long kLineBytes = 100;
// The long log's goal: the runner's processor time for 20,000 lines.
constexpr unsigned long kGoalLines = 20000;
constexpr double kGoalProcessorSeconds = 0.3;
// Longest a runner may take before the bench ends it.
constexpr DWORD kRunnerTimeoutMs = 600000;
// How much of the end of a runner's output is kept to show when it failed.
constexpr std::size_t kTailBytes = 2000;

double Seconds(const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
           1e7;
}

double SecondsOf(const FILETIME& kernel, const FILETIME& user) { return Seconds(kernel) + Seconds(user); }

// The processor time this process has used so far.
double OwnProcessorSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    return SecondsOf(kernel, user);
}

// Whether GetProcessTimes tells another process's times. Some emulations
// answer with the caller's own times whatever the handle: then an idle
// process (`idle`) seems to use what this process just used.
bool ReportsOtherProcessesTimes(HANDLE idle) {
    const double before = OwnProcessorSeconds();
    while (OwnProcessorSeconds() - before < 0.1) {
    }
    FILETIME created, exited, kernel, user;
    return ::GetProcessTimes(idle, &created, &exited, &kernel, &user) && SecondsOf(kernel, user) < 0.05;
}

// The leading fields of an entry of the system's process list
// (NtQuerySystemInformation, SystemProcessInformation), as Windows lays them
// out; declared here because the SDKs declare them only in part.
struct ProcessListEntry {
    ULONG nextEntryOffset;
    ULONG numberOfThreads;
    LARGE_INTEGER reserved[3];
    LARGE_INTEGER createTime;
    LARGE_INTEGER userTime;
    LARGE_INTEGER kernelTime;
    USHORT imageNameLength;
    USHORT imageNameMaximumLength;
    PWSTR imageNameBuffer;
    LONG basePriority;
    HANDLE uniqueProcessId;
};

// Follows the processor time of a running process in the system's process
// list, every kSampleMs, for where GetProcessTimes cannot tell it: the last
// figure seen before the process ended. What it uses in its last moments
// (at most kSampleMs, its exit) is not seen.
class ProcessorTimeSampler {
public:
    static constexpr DWORD kSampleMs = 10;

    explicit ProcessorTimeSampler(DWORD processId)
        : m_processId(processId),
          m_query(reinterpret_cast<Query>(
              reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")))),
          m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_thread([this] { Follow(); }) {}
    ~ProcessorTimeSampler() { Stop(); }
    ProcessorTimeSampler(const ProcessorTimeSampler&) = delete;
    ProcessorTimeSampler& operator=(const ProcessorTimeSampler&) = delete;

    // Ends the sampling; the last figure seen, negative when none was.
    double Stop() {
        if (m_thread.joinable()) {
            ::SetEvent(m_stop.get());
            m_thread.join();
        }
        return m_seen ? Seconds100ns(m_last) : -1;
    }

private:
    using Query = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    static constexpr int kSystemProcessInformation = 5;

    static double Seconds100ns(unsigned long long ticks) { return static_cast<double>(ticks) / 1e7; }

    void Follow() {
        do {
            Sample();
        } while (::WaitForSingleObject(m_stop.get(), kSampleMs) == WAIT_TIMEOUT);
    }
    void Sample() {
        if (m_query == nullptr) return;
        ULONG needed = 0;
        LONG status = 0;
        while ((status = m_query(kSystemProcessInformation, m_buffer.data(), static_cast<ULONG>(m_buffer.size()),
                                 &needed)) == kInfoLengthMismatch)
            m_buffer.resize(std::max<std::size_t>(needed, m_buffer.size()) + 64 * 1024);
        if (status < 0) return;
        for (std::size_t offset = 0;;) {
            ProcessListEntry entry;
            std::memcpy(&entry, m_buffer.data() + offset, sizeof entry);
            if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(entry.uniqueProcessId)) == m_processId) {
                m_last = static_cast<unsigned long long>(entry.userTime.QuadPart + entry.kernelTime.QuadPart);
                m_seen = true;
                return;
            }
            if (entry.nextEntryOffset == 0) return;
            offset += entry.nextEntryOffset;
        }
    }

    static constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

    const DWORD m_processId;
    const Query m_query;
    std::vector<char> m_buffer = std::vector<char>(256 * 1024);
    unsigned long long m_last = 0;
    bool m_seen = false;
    win::UniqueHandleKernel m_stop;
    std::thread m_thread;
};

// "bench-rk701" ... "bench-rk740".
std::string SystemName(unsigned number) {
    char name[32];
    std::snprintf(name, sizeof name, "bench-rk7%02u", number);
    return name;
}

std::string WorkDirectoryOf(const std::string& system) { return "C:\\oxa\\" + system + "\\version"; }

// The runner's configuration: the system folder, the RK7 type, and Get
// Version running getver.exe in each system's "version" folder. Operation
// blocks count by their place in the file: the eight before Get Version are
// there, enabled for no type. No time-out.
std::string Configuration() {
    const char* const before[] = {"NET_VERIFICATION", "BURN_SOFTWARE", "BURN_FIRMWARE", "BURN_SOFTWARE_FIRMWARE",
                                  "BURN_ENCODING", "GET_ENCODING", "BURN_LOGOS", "GET_SYSTEM_INFO"};
    std::string file = "SYSTEM_PATH C:\\oxa\r\nDEVICE_TYPES ALL, RK7\r\nTIMER_TICKS 0\r\n";
    for (const std::string block : before)
        file += block + "_BEGIN\r\nDIRECTORY ops\r\nPROGRAM_NAME op.exe\r\nDEVICES NONE\r\n" + block + "_END\r\n";
    return file +
           "GET_VERSION_BEGIN\r\nDIRECTORY version\r\nPROGRAM_NAME getver.exe\r\nDEVICES RK7\r\nGET_VERSION_END\r\n";
}

// The stand-in program's script for the next run, with nothing left of an
// earlier run beside it.
void PrepareRun(const std::string& system, const std::string& script) {
    const std::string directory = WorkDirectoryOf(system);
    testenv::WriteFile(directory + "\\getver.script", script);
    for (const char* name : {"oxaconfig_msg.txt", "oxaconfig_result.txt", "oxaconfig_progress.txt",
                             "fake_operation_line_times.txt"})
        ::DeleteFileW(WideFromUtf8(directory + "\\" + name).c_str());
}

struct RunnerRun {
    bool started = false;
    DWORD startError = 0;
    bool endedInTime = false;
    DWORD exitCode = 0;
    double wallSeconds = 0;
    double processorSeconds = 0;
    // When the first line ending with the marker arrived; 0: none did.
    long long markerAt = 0;
    // Lines of the stand-in's log ("... [<number>]") that arrived.
    unsigned long logLines = 0;
    std::string lastLine;
    // Its lines telling of a system that did not complete.
    std::vector<std::string> notCompleted;
    std::string tail;  // the end of what it wrote, to show when it failed
};

// Runs the runner in `folder` with `arguments`, standard output and
// standard error into one pipe read here line by line as it comes; notes when
// a line ending with `marker` (when given) arrives. Its processor time comes
// from GetProcessTimes after its end, or, with `followProcessList`, from the
// system's process list while it runs.
RunnerRun RunRunner(const std::string& folder, bool followProcessList, const std::string& arguments,
                    const std::string& marker = {}) {
    RunnerRun run;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 16)) {
        run.startError = ::GetLastError();
        return run;
    }
    const win::UniqueHandleKernel reader(readEnd);
    win::UniqueHandleKernel writer(writeEnd);
    ::SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
    const win::UniqueHandleKernel input(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                      &inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = writer.get();
    startup.hStdError = writer.get();
    std::string line = "\"" + folder + "\\TarselRun.exe\" " + arguments;
    PROCESS_INFORMATION started{};
    const long long start = Counter();
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          folder.c_str(), &startup, &started)) {
        run.startError = ::GetLastError();
        return run;
    }
    run.started = true;
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    // Only the runner holds the pipe's writing end now: it breaks when the
    // runner ends.
    writer.reset();
    ProcessorTimeSampler* sampler = nullptr;
    std::optional<ProcessorTimeSampler> sampled;
    if (followProcessList) sampler = &sampled.emplace(started.dwProcessId);

    // A runner that does not end in time is ended, which breaks the pipe.
    HANDLE processHandle = process.get();
    std::thread watchdog([processHandle, &run] {
        run.endedInTime = ::WaitForSingleObject(processHandle, kRunnerTimeoutMs) == WAIT_OBJECT_0;
        if (!run.endedInTime) ::TerminateProcess(processHandle, 99);
    });

    std::string pending;
    char buffer[1 << 16];
    DWORD read = 0;
    while (::ReadFile(reader.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        const long long arrived = Counter();
        pending.append(buffer, read);
        std::string::size_type begin = 0;
        for (std::string::size_type end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1) {
            std::string text = pending.substr(begin, end - begin);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (text.rfind(" Block ", 0) == 0) ++run.logLines;
            if (!marker.empty() && run.markerAt == 0 && text.size() >= marker.size() &&
                text.compare(text.size() - marker.size(), marker.size(), marker) == 0)
                run.markerAt = arrived;
            for (const char* outcome : {": REFUSED", ": NOT STARTED", ": ERROR", ": TIMED OUT", ": INTERRUPTED"})
                if (text.find(outcome) != std::string::npos) run.notCompleted.push_back(text);
            run.lastLine = text;
        }
        pending.erase(0, begin);
        run.tail.append(buffer, read);
        if (run.tail.size() > kTailBytes) run.tail.erase(0, run.tail.size() - kTailBytes);
    }
    watchdog.join();
    run.wallSeconds = SecondsBetween(start, Counter());
    ::GetExitCodeProcess(process.get(), &run.exitCode);
    if (sampler != nullptr) {
        run.processorSeconds = sampler->Stop();
    } else {
        FILETIME created, exited, kernel, user;
        if (::GetProcessTimes(process.get(), &created, &exited, &kernel, &user))
            run.processorSeconds = SecondsOf(kernel, user);
    }
    return run;
}

// Tells what went wrong with a run that did not end as it should.
void ShowFailure(const char* what, const RunnerRun& run) {
    if (!run.started)
        std::printf("  %s: TarselRun did not start (error %lu)\n", what, run.startError);
    else if (!run.endedInTime)
        std::printf("  %s: TarselRun did not end within %lu s and was ended\n", what, kRunnerTimeoutMs / 1000);
    else if (run.exitCode != 0 && run.notCompleted.empty())
        std::printf("  %s: TarselRun ended with %lu; the end of its output:\n%s\n", what, run.exitCode,
                    run.tail.c_str());
    for (const std::string& line : run.notCompleted) std::printf("  %s: %s\n", what, line.c_str());
}

std::string SystemsList(unsigned systems) {
    std::string list;
    for (unsigned number = 1; number <= systems; ++number) list += (number > 1 ? "," : "") + SystemName(number);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned systems = argc > 1 ? static_cast<unsigned>(std::clamp(std::atoi(argv[1]), 1, 99)) : 40;
    const unsigned parallel = argc > 2 ? static_cast<unsigned>(std::clamp(std::atoi(argv[2]), 1, 64)) : 8;
    const unsigned long logLines = argc > 3 ? std::max(1ul, std::strtoul(argv[3], nullptr, 10)) : kGoalLines;

    // The runner with its configuration beside it (its history goes there
    // too), the systems under C:\oxa, and the NFS server running.
    const testenv::ScratchDirectory runnerFolder("runner-bench");
    if (!testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_RUNNER_PATH), runnerFolder / "TarselRun.exe")) {
        std::printf("Could not copy TarselRun.exe to %s\n", runnerFolder.path().c_str());
        return 1;
    }
    testenv::WriteFile(runnerFolder / "TarselInstallUtility.ini", Configuration());
    testenv::RemoveTree("C:\\oxa");
    ::CreateDirectoryA("C:\\oxa", nullptr);
    for (unsigned number = 1; number <= systems; ++number) {
        const std::string system = SystemName(number);
        ::CreateDirectoryW(WideFromUtf8("C:\\oxa\\" + system).c_str(), nullptr);
        ::CreateDirectoryA(WorkDirectoryOf(system).c_str(), nullptr);
        if (!testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_OPERATION_PATH),
                                 WorkDirectoryOf(system) + "\\getver.exe")) {
            std::printf("Could not copy the stand-in operation program to %s\n", WorkDirectoryOf(system).c_str());
            return 1;
        }
    }
    const testenv::ScratchDirectory nfsFolder("runner-bench-nfs");
    testenv::ChildProcess nfsServer;
    if (!testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), nfsFolder / "Nfs_serv.exe") ||
        !nfsServer.Start("\"" + (nfsFolder / "Nfs_serv.exe") + "\"")) {
        std::printf("Could not start the NFS server's stand-in in %s\n", nfsFolder.path().c_str());
        return 1;
    }
    const bool followProcessList = !ReportsOtherProcessesTimes(nfsServer.handle());
    const auto answerAtOnce = [systems] {
        for (unsigned number = 1; number <= systems; ++number) PrepareRun(SystemName(number), "result Success\n");
    };

    // A first run, not counted: Wine loads what every later start reuses.
    answerAtOnce();
    const RunnerRun warmUp =
        RunRunner(runnerFolder.path(), followProcessList, "--system " + SystemName(1) + " --operation \"Get Version\"");
    ShowFailure("first run (not counted)", warmUp);

    // A start that runs nothing: what the process itself costs.
    const RunnerRun listing = RunRunner(runnerFolder.path(), followProcessList, "--list");
    ShowFailure("--list", listing);

    const std::string many = "--systems " + SystemsList(systems) + " --operation \"Get Version\"";
    answerAtOnce();
    const RunnerRun sequential = RunRunner(runnerFolder.path(), followProcessList, many);
    answerAtOnce();
    const RunnerRun sideBySide =
        RunRunner(runnerFolder.path(), followProcessList, many + " --parallel " + std::to_string(parallel));

    const std::string logSystem = SystemName(1);
    PrepareRun(logSystem,
               "lines " + std::to_string(logLines) + " " + std::to_string(kLineBytes) + "\nresult Success\n");
    const std::string marker = "[" + std::to_string(logLines) + "]";
    const RunnerRun log = RunRunner(runnerFolder.path(), followProcessList,
                                    "--system " + logSystem + " --operation \"Get Version\"", marker);
    double writingSeconds = -1;
    double lastLineDelaySeconds = -1;
    {
        std::istringstream written(testenv::ReadFile(WorkDirectoryOf(logSystem) + "\\fake_operation_line_times.txt"));
        long long firstWrite = 0;
        long long lastWrite = 0;
        if (written >> firstWrite >> lastWrite) {
            writingSeconds = SecondsBetween(firstWrite, lastWrite);
            if (log.markerAt != 0) lastLineDelaySeconds = SecondsBetween(lastWrite, log.markerAt);
        }
    }

    if (!followProcessList)
        std::printf("Processor times: the TarselRun process's user + kernel time (GetProcessTimes after its end), "
                    "its operation programs not counted.\n\n");
    else
        std::printf("Processor times: the TarselRun process's user + kernel time, its operation programs not counted.\n"
                    "GetProcessTimes answers here with the caller's own times whatever the process: the figure is\n"
                    "the process's last one in the system's process list, looked at every %lu ms (its exit is not\n"
                    "counted).\n\n",
                    ProcessorTimeSampler::kSampleMs);
    const double settle = CResultPoller::kSettleMs / 1000.0;
    const unsigned rounds = (systems + parallel - 1) / parallel;
    std::printf("TarselRun: Get Version on %u systems, each program answering at once (\"result Success\")\n\n",
                systems);
    std::printf("  %-20s  %10s  %30s  %22s  %s\n", "", "wall time", "floor (settle pause per round)",
                "processor time per run", "exit code, last line");
    std::printf("  %-20s  %8.2f s  %19.2f s (%2u x %3lu ms)  %20.4f s  %lu, %s\n", "one after another",
                sequential.wallSeconds, systems * settle, systems, CResultPoller::kSettleMs,
                sequential.processorSeconds / systems, sequential.exitCode, sequential.lastLine.c_str());
    const std::string parallelName = "--parallel " + std::to_string(parallel);
    std::printf("  %-20s  %8.2f s  %19.2f s (%2u x %3lu ms)  %20.4f s  %lu, %s\n", parallelName.c_str(),
                sideBySide.wallSeconds, rounds * settle, rounds, CResultPoller::kSettleMs,
                sideBySide.processorSeconds / systems, sideBySide.exitCode, sideBySide.lastLine.c_str());
    std::printf("  (processor time per run: the TarselRun process's user + kernel time / %u)\n", systems);
    ShowFailure("one after another", sequential);
    ShowFailure(parallelName.c_str(), sideBySide);

    std::printf("\nTarselRun --list (a start that runs nothing, for comparison): wall time %.2f s, processor time "
                "%.4f s\n",
                listing.wallSeconds, listing.processorSeconds);

    std::printf("\nTarselRun: Get Version on one system, its program appending %lu lines of about %lu bytes, one "
                "write each, as fast as it can, then \"result Success\"\n\n",
                logLines, kLineBytes);
    std::printf("  %-44s  %8.3f s", "TarselRun's processor time", log.processorSeconds);
    if (logLines == kGoalLines)
        std::printf("   goal under %.1f s: %s", kGoalProcessorSeconds,
                    log.processorSeconds < kGoalProcessorSeconds ? "met" : "NOT MET");
    std::printf("\n");
    if (lastLineDelaySeconds >= 0)
        std::printf("  %-44s  %8.3f s\n", "last line written -> printed", lastLineDelaySeconds);
    else
        std::printf("  %-44s  %s\n", "last line written -> printed",
                    log.markerAt == 0 ? "the last line was not printed" : "the program's write times are missing");
    if (writingSeconds >= 0)
        std::printf("  %-44s  %8.3f s\n", "the program's writing (first -> last write)", writingSeconds);
    std::printf("  %-44s  %8.3f s\n", "wall time of TarselRun", log.wallSeconds);
    std::printf("  %-44s  %8lu of %lu\n", "log lines printed", log.logLines, logLines);
    std::printf("  %-44s  %lu, %s\n", "exit code, last line", log.exitCode, log.lastLine.c_str());
    ShowFailure("long log", log);

    nfsServer.Kill();
    testenv::RemoveTree("C:\\oxa");
    return 0;
}
