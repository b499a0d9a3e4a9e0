// TarselRun.exe running operations: real processes of a stand-in operation
// program, with the NFS server's stand-in running. Each way a run ends has
// its exit code; several systems run one after another and side by side,
// a busy system is refused while the others run; Ctrl+Break leaves the
// program running and records it as left running.
#include "runner/CWindowlessRunEngine.h"
#include "runner/RunPlan.h"
#include "utilities/OperationControls.h"
#include "window/TextConversion.h"

#include "ConsoleRun.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// SetUp deletes and rebuilds this folder, so each test starts with a fresh copy of the runner, no
// history and no report from an earlier test.
const std::string kRunnerFolder = "C:\\tarsel-tests\\runner-runs";
const std::string kRunner = kRunnerFolder + "\\TarselRun.exe";
// Two parts of the history are read here: LaunchRecordValue reads the files under launches, and
// HistoryLines reads runs.csv.
const std::string kHistory = kRunnerFolder + "\\history";

// Get Version on RK7 systems; one tick of the time-out (40 s).
const char* const kConfiguration =
    "SYSTEM_PATH C:\\oxa\r\n"
    "DEVICE_TYPES ALL, RK7\r\n"
    "TIMER_TICKS 1\r\n"
    "NET_VERIFICATION_BEGIN\r\nDIRECTORY utils\r\nPROGRAM_NAME net.bat\r\nDEVICES NONE\r\nNET_VERIFICATION_END\r\n"
    "BURN_SOFTWARE_BEGIN\r\nDIRECTORY burn\\software\r\nPROGRAM_NAME burnsw.bat\r\nDEVICES NONE\r\nBURN_SOFTWARE_END\r\n"
    "BURN_FIRMWARE_BEGIN\r\nDIRECTORY burn\\firmware\r\nPROGRAM_NAME burnfw.bat\r\nDEVICES NONE\r\n"
    "BURN_FIRMWARE_END\r\n"
    "BURN_SOFTWARE_FIRMWARE_BEGIN\r\nDIRECTORY burn\\release\r\nPROGRAM_NAME rel_.bat\r\nDEVICES NONE\r\n"
    "BURN_SOFTWARE_FIRMWARE_END\r\n"
    "BURN_ENCODING_BEGIN\r\nDIRECTORY enc\r\nPROGRAM_NAME enc.bat\r\nDEVICES NONE\r\nBURN_ENCODING_END\r\n"
    "GET_ENCODING_BEGIN\r\nDIRECTORY enc\r\nPROGRAM_NAME getenc.bat\r\nDEVICES NONE\r\nGET_ENCODING_END\r\n"
    "BURN_LOGOS_BEGIN\r\nDIRECTORY logos\r\nPROGRAM_NAME logos.bat\r\nDEVICES NONE\r\nBURN_LOGOS_END\r\n"
    "GET_SYSTEM_INFO_BEGIN\r\nDIRECTORY info\r\nPROGRAM_NAME info.bat\r\nDEVICES NONE\r\nGET_SYSTEM_INFO_END\r\n"
    "GET_VERSION_BEGIN\r\nDIRECTORY version\r\nPROGRAM_NAME getver.exe\r\nDEVICES RK7\r\nGET_VERSION_END\r\n";

// Each name gets its own folder and program copy under C:\oxa in SetUp. TearDown ends any process
// recorded for each name.
const char* const kSystems[] = {"trun-rk701", "trun-rk702", "trun-rk703"};

// The path follows the configuration: SYSTEM_PATH C:\oxa, then the system's folder, then the
// GET_VERSION block's DIRECTORY version and PROGRAM_NAME getver.exe.
std::string ProgramOf(const std::string& system) { return "C:\\oxa\\" + system + "\\version\\getver.exe"; }

// Writes getver.script next to that system's getver.exe. The tests rewrite this file to choose how
// the next run of that system ends.
void WriteScript(const std::string& system, const std::string& script) {
    testenv::WriteFile("C:\\oxa\\" + system + "\\version\\getver.script", script);
}

// Splits only on "\r\n", and a last piece with no "\r\n" after it is dropped. For "a\r\nb", the
// first find is at 1, so "a" is pushed and start becomes 3; the next find returns npos, so the
// result is {"a"}. Text with no CRLF at all yields an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The value of `name` in the launch record of `system`'s Get Version.
std::string LaunchRecordValue(const std::string& system, const std::string& name) {
    // Takes the first launch file whose name contains the system followed by "@", and within it
    // the first line that starts with name and "=". An empty result means there is no such file or
    // line yet, which callers read as not launched.
    for (const std::string& file : testenv::FilesBelow(kHistory + "\\launches")) {
        if (file.find(system + "@") == std::string::npos) continue;
        for (const std::string& line : Lines(testenv::ReadFile(kHistory + "\\launches\\" + file)))
            if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
    }
    return std::string();
}

// If OpenProcess fails, because the id is gone or cannot be opened, the process counts as not
// running. Otherwise only the exit code STILL_ACTIVE counts as running.
bool StillRuns(DWORD pid) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return false;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// Does nothing when the process cannot be opened. After TerminateProcess it waits up to 5000 ms,
// so the process has ended before TearDown removes C:\oxa, which holds its program file.
void EndProcess(DWORD pid) {
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return;
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, 5000);
    ::CloseHandle(process);
}

// Each test gets a runner folder, a C:\oxa tree with three systems whose scripts succeed, and a
// running process named Nfs_serv.exe.
class RunnerRuns : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::RemoveTree(kRunnerFolder);
        ::CreateDirectoryA("C:\\tarsel-tests", nullptr);
        ::CreateDirectoryA(kRunnerFolder.c_str(), nullptr);
        // An ASSERT failing in SetUp ends SetUp at once, so the test body is skipped.
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_RUNNER_PATH), kRunner));
        testenv::WriteFile(kRunnerFolder + "\\TarselInstallUtility.ini", kConfiguration);
        testenv::RemoveTree("C:\\oxa");
        ::CreateDirectoryA("C:\\oxa", nullptr);
        for (const char* system : kSystems) {
            ::CreateDirectoryA((std::string("C:\\oxa\\") + system).c_str(), nullptr);
            ::CreateDirectoryA((std::string("C:\\oxa\\") + system + "\\version").c_str(), nullptr);
            // Every system starts with a copy of the same operation program and a script that only
            // reports Success.
            ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_OPERATION_PATH), ProgramOf(system)));
            WriteScript(system, "result Success\n");
        }
        // The runs need the NFS server, as the Utilities window does.
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), m_nfs / "Nfs_serv.exe"));
        // The path is quoted so the command line keeps it as one program path whatever the scratch
        // directory is called.
        ASSERT_TRUE(m_server.Start("\"" + (m_nfs / "Nfs_serv.exe") + "\""));
    }
    // Programs left running by the busy and Ctrl+Break tests are found through their launch
    // records and ended here. An empty or "0" processId means nothing was recorded, so nothing is
    // ended.
    void TearDown() override {
        for (const char* system : kSystems) {
            const std::string pid = LaunchRecordValue(system, "processId");
            if (!pid.empty() && pid != "0") EndProcess(static_cast<DWORD>(std::stoul(pid)));
        }
        // The server process is killed only after the operation programs are ended.
        m_server.Kill();
        testenv::RemoveTree("C:\\oxa");
    }

    // Runs the copied runner with kRunnerFolder as its working folder and returns its exit code
    // and captured output and error text.
    static testenv::ConsoleRun RunRunner(const std::string& arguments) {
        return testenv::RunConsoleProgram(kRunner, arguments, kRunnerFolder, 120000);
    }
    // The history's lines after its header.
    static std::vector<std::string> HistoryLines() {
        std::vector<std::string> lines = Lines(testenv::ReadFile(kHistory + "\\runs.csv"));
        if (!lines.empty()) lines.erase(lines.begin());
        return lines;
    }

    // This scratch directory holds the copy renamed Nfs_serv.exe that m_server runs.
    testenv::ScratchDirectory m_nfs{"runner-nfs"};
    testenv::ChildProcess m_server;
};

// Three endings on one system give exit codes 0, 1 and 3. Then two systems run one after the
// other.
TEST_F(RunnerRuns, EachEndOfARunHasItsExitCodeAndItsHistoryLine) {
    struct Case {
        const char* name;
        const char* script;  // nullptr: the program file is no program
        long code;
        const char* outcome;
        const char* shown;  // what the output shows of the run, in order
    };
    // The cases run in this order against trun-rk701 and share one history. A "message X" script
    // line shows as " X" with its leading space kept.
    const Case cases[] = {
        {"completed", "message first line\nmessage second line\nresult Success\n", 0, ",COMPLETED,",
         "trun-rk701: OPERATION IN PROGRESS ( getver.exe )\r\n first line\r\n second line\r\n"
         "trun-rk701: OPERATION COMPLETED\r\n"},
        {"error result", "message FAILED: bad checksum\nresult FAILED: bad checksum\n", 1,
         ",ERROR,FAILED: bad checksum,", " FAILED: bad checksum\r\ntrun-rk701: OPERATION ERROR"},
        {"not a program", nullptr, 3, ",NOT STARTED,", "trun-rk701: "},
    };
    // Counts the cases run so far; each run must add exactly one history line.
    std::size_t lines = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The nullptr case overwrites getver.exe with plain text, so the launch cannot start a
        // program. It is last because the program is not restored afterwards.
        if (test.script != nullptr)
            WriteScript("trun-rk701", test.script);
        else
            testenv::WriteFile(ProgramOf("trun-rk701"), "this is no program");
        // Names one system with --system, so its messages print without a system prefix.
        const testenv::ConsoleRun ran = RunRunner("--system trun-rk701 --operation \"Get Version\"");
        EXPECT_EQ(ran.code, test.code) << ran.out << ran.err;
        EXPECT_NE(ran.out.find(test.shown), std::string::npos) << ran.out;
        const std::vector<std::string> history = HistoryLines();
        // ASSERT ends the loop if a run added no line or more than one.
        ASSERT_EQ(history.size(), ++lines);
        EXPECT_NE(history.back().find(test.outcome), std::string::npos) << history.back();
        // Every line names the system and the operation in adjacent columns.
        EXPECT_NE(history.back().find(",trun-rk701,Get Version,"), std::string::npos) << history.back();
    }

    // Several systems, one after another: the second starts after the first ended.
    WriteScript("trun-rk702", "message of rk702\nresult Success\n");
    // After the three cases, rk702 and rk703 still have the program copied in SetUp.
    WriteScript("trun-rk703", "message of rk703\nresult Success\n");
    const testenv::ConsoleRun ran = RunRunner("--systems trun-rk702,trun-rk703 --operation \"Get Version\"");
    EXPECT_EQ(ran.code, 0) << ran.out << ran.err;
    // The first system's COMPLETED must come before the second system's IN PROGRESS, which shows
    // the runs did not overlap.
    const std::string::size_type firstEnd = ran.out.find("trun-rk702: OPERATION COMPLETED");
    const std::string::size_type secondStart = ran.out.find("trun-rk703: OPERATION IN PROGRESS");
    EXPECT_NE(firstEnd, std::string::npos) << ran.out;
    EXPECT_NE(secondStart, std::string::npos) << ran.out;
    EXPECT_LT(firstEnd, secondStart) << ran.out;
    // With several systems, each message line gets its system's prefix: "message of rk703" prints
    // as "trun-rk703:  of rk703", with two spaces.
    EXPECT_NE(ran.out.find("trun-rk703:  of rk703\r\n"), std::string::npos) << ran.out;
}

// A first runner holds trun-rk701 busy. A second runner with --parallel 2 is then refused that
// system while rk702 completes and rk703 times out.
TEST_F(RunnerRuns, ABusySystemIsRefusedWhileTheOthersRunSideBySide) {
    // A first runner keeps a program going on rk701; its progress reports
    // keep its time-out away.
    std::string keepsGoing = "message waiting\nmessage still waiting\n";
    // Eight rounds of one progress report and a 15000 ms sleep come to 120 s, far past the 40 s
    // time-out. Each report arrives 15 s after the one before, and "hang" then keeps the program
    // alive.
    for (int report = 0; report < 8; ++report) keepsGoing += "progress working\nsleep 15000\n";
    WriteScript("trun-rk701", keepsGoing + "hang\n");
    // This runner is not waited for; it keeps running through the rest of the test.
    testenv::BackgroundConsoleRun first;
    ASSERT_TRUE(first.Start(kRunner, "--system trun-rk701 --operation \"Get Version\"", kRunnerFolder));
    // A string comparison with "0": a pid such as "4712" compares greater, while "" and "0" do
    // not. So this waits until a real process id is recorded.
    ASSERT_TRUE(ui::WaitUntil([] { return LaunchRecordValue("trun-rk701", "processId") > "0"; }, 20000));
    // The busy program's id, checked after the second runner to show that the refusal left it
    // running.
    const DWORD busyPid = static_cast<DWORD>(std::stoul(LaunchRecordValue("trun-rk701", "processId")));

    // rk702 completes, rk703 never answers and times out; two at a time.
    WriteScript("trun-rk702", "result Success\n");
    WriteScript("trun-rk703", "hang\n");
    // The report goes to a CSV file that is read back row by row.
    const std::string report = kRunnerFolder + "\\report.csv";
    const testenv::ConsoleRun ran = RunRunner(
        "--systems trun-rk701,trun-rk702,trun-rk703 --operation \"Get Version\" --parallel 2 --report \"" + report +
        "\"");
    // Exit code 4 both here, with one system refused and one timed out, and below with only a
    // refusal.
    EXPECT_EQ(ran.code, 4) << ran.out << ran.err;
    const std::vector<std::string> rows = Lines(testenv::ReadFile(report));
    // Four lines: one row for each of the three systems and one more.
    ASSERT_EQ(rows.size(), 4u) << testenv::ReadFile(report);
    std::string rk701;
    std::string rk702;
    std::string rk703;
    for (const std::string& row : rows) {
        // rfind with position 0 is a prefix test, so each variable holds the row that starts with
        // that system's name.
        if (row.rfind("trun-rk701,", 0) == 0) rk701 = row;
        if (row.rfind("trun-rk702,", 0) == 0) rk702 = row;
        if (row.rfind("trun-rk703,", 0) == 0) rk703 = row;
    }
    EXPECT_NE(rk701.find(",REFUSED,"), std::string::npos) << rk701;
    // The refused row names the program that keeps the system busy.
    EXPECT_NE(rk701.find("getver.exe"), std::string::npos) << rk701;
    EXPECT_NE(rk702.find(",COMPLETED,"), std::string::npos) << rk702;
    EXPECT_NE(rk703.find(",TIMED OUT,"), std::string::npos) << rk703;
    // Refusing the system did not end the first runner's program.
    EXPECT_TRUE(StillRuns(busyPid));

    // Its program still runs: the system stays refused.
    const testenv::ConsoleRun again = RunRunner("--system trun-rk701 --operation \"Get Version\"");
    EXPECT_EQ(again.code, 4) << again.out << again.err;
}

// What Ctrl+C, Ctrl+Break and a closed console do. Wine's console does not
// deliver these events to another process, so the test calls the runner's
// handler as Windows would, on a thread of its own, while the engine runs
// the operation in this process.
TEST_F(RunnerRuns, CtrlBreakLeavesTheProgramRunningRecordsItAndStartsNoMoreRuns) {
    // Collects the engine's callbacks as text. The mutex guards text because the first run calls
    // back from the thread started below.
    class Printed : public IRunProgress {
    public:
        void OnStatus(const std::string& system, const std::string& status) override {
            const std::lock_guard<std::mutex> lock(mutex);
            text += system + ": " + status + "\n";
        }
        void OnMessages(const std::string&, const std::string& messages) override {
            const std::lock_guard<std::mutex> lock(mutex);
            text += messages;
        }
        std::mutex mutex;
        std::string text;
    } printed;
    // One message, then no end. The run can only finish by being interrupted.
    WriteScript("trun-rk701", "message waiting\nhang\n");
    // FindOperationByName returns nullptr for an unknown name, so the ASSERT keeps the dereference
    // below safe to reach.
    const OperationControl* getVersion = FindOperationByName("Get Version");
    ASSERT_NE(getVersion, nullptr);
    // Plans both systems with the true flag, as for named systems, using the runner folder's
    // configuration converted with Utf8FromAnsi.
    const RunPlan plan = PlanRuns(kRunnerFolder + "\\TarselInstallUtility.ini", Utf8FromAnsi,
                                  {{"trun-rk701", "RK7"}, {"trun-rk702", "RK7"}}, *getVersion, "", true);
    ASSERT_EQ(plan.runs.size(), 2u) << plan.error;

    // Runs the operation inside this process. The history it writes under kRunnerFolder is read
    // through HistoryLines.
    CWindowlessRunEngine engine(kRunnerFolder);
    // Registers this engine as the one the static OnConsoleControl acts on. It is unregistered
    // with nullptr after the join, before the engine goes out of scope.
    CWindowlessRunEngine::TakeConsoleControls(&engine);
    SystemRunResult first;
    // first is written only on this thread and read only after join().
    std::thread running([&] { first = engine.Run(plan.runs[0], printed); });
    const bool launched = ui::WaitUntil([] { return LaunchRecordValue("trun-rk701", "processId") > "0"; }, 20000);
    ASSERT_TRUE(launched);
    const DWORD pid = static_cast<DWORD>(std::stoul(LaunchRecordValue("trun-rk701", "processId")));
    ::Sleep(500);
    // A TRUE result from a console handler means the event was handled.
    EXPECT_TRUE(CWindowlessRunEngine::OnConsoleControl(CTRL_BREAK_EVENT));
    running.join();
    CWindowlessRunEngine::TakeConsoleControls(nullptr);

    // Interrupted, with the engine's fixed detail text, is what the history records as LEFT
    // RUNNING.
    EXPECT_EQ(first.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(first.detail, CWindowlessRunEngine::kInterruptedDetail);
    EXPECT_EQ(first.lastMessageLine, " waiting");
    EXPECT_TRUE(StillRuns(pid));
    const std::vector<std::string> history = HistoryLines();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0].find(",trun-rk701,Get Version,"), std::string::npos) << history[0];
    EXPECT_NE(history[0].find(",LEFT RUNNING,TarselRun was interrupted (Ctrl+C or Ctrl+Break),"), std::string::npos)
        << history[0];
    // Printed writes the status line, then the message text as the engine passes it.
    EXPECT_NE(printed.text.find("trun-rk701: OPERATION IN PROGRESS ( getver.exe )\n waiting\n"), std::string::npos)
        << printed.text;

    // The next system is not started.
    const SystemRunResult second = engine.Run(plan.runs[1], printed);
    EXPECT_EQ(second.outcome, RunOutcome::Refused);
    EXPECT_EQ(second.detail, "not run: TarselRun was interrupted");
    EXPECT_EQ(HistoryLines().size(), 1u);
}

}  // namespace
