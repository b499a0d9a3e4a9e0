// What the tests of operation runs share: the catalogue they write, the
// stand-in program's record, the window with its test hooks, and the fixture
// with the systems under C:\oxa. The operation programs are real processes
// (the stand-in program tarsel_fake_operation under the catalogue's names,
// and batch files).
#pragma once

#include "resources/resource.h"
#include "history/HistoryFileNames.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/UtilityMessages.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace operation_runs {


inline const char* const kSystem = "rova-rk701";
inline const char* const kOtherSystem = "rova-rk702";
inline const std::string kSystemDir = std::string("C:\\oxa\\") + kSystem;
inline const std::string kVersionDir = kSystemDir + "\\version";
inline const std::string kInProgress = " OPERATION IN PROGRESS ( getver.exe )";

// The 24 operation blocks in button order, each applying to RK7. Get Version,
// Burn Software and the software/firmware set get the directories the tests
// use; Get Version's directory and program can be chosen.
inline std::string Configuration(int timerTicks, const std::string& getVersionDirectory = "version",
                                 const std::string& getVersionProgram = "getver.exe")
{
    const char* const blocks[] = {
        "NET_VERIFICATION", "BURN_SOFTWARE", "BURN_FIRMWARE", "BURN_SOFTWARE_FIRMWARE", "BURN_ENCODING",
        "GET_ENCODING", "BURN_LOGOS", "GET_SYSTEM_INFO", "GET_VERSION", "GET_REVISION", "NFS_MOUNT",
        "TELNET_CONNECTION", "ROUTER_SAVE", "ROUTER_LOAD", "TIELINE_DISPLAY", "TIELINE_CLEAR", "LOCKS_DISPLAY",
        "LOCKS_CLEAR", "BURN_FW_SINGLE", "SET_IP_ADRS", "CHASSIS_OPERATIONS", "ENCODING_SAVE", "ENCODING_EDIT",
        "SAVE_SYSTEM_INFO"};
    std::ostringstream file;
    file << "SYSTEM_PATH C:\\oxa\nDEVICE_TYPES ALL, RK7\nTIMER_TICKS " << timerTicks << "\n";
    for (const std::string block : blocks) {
        std::string directory = "ops", program = "op.exe";
        if (block == "GET_VERSION") directory = getVersionDirectory, program = getVersionProgram;
        if (block == "BURN_SOFTWARE") directory = "burn\\software", program = "burnsw.exe";
        if (block == "BURN_SOFTWARE_FIRMWARE") directory = "burn\\release", program = "rel_.bat";
        file << block << "_BEGIN\nDIRECTORY\t" << directory << "\nPROGRAM_NAME\t" << program
             << "\nDEVICES\t\tRK7\n" << block << "_END\n";
    }
    return file.str();
}

// Key=value lines of the stand-in program's record (its text).
inline std::map<std::string, std::string> RecordValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream record(text);
    std::string line;
    while (std::getline(record, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// The record the stand-in program wrote in `directory`.
inline std::map<std::string, std::string> ReadRecord(const std::string& directory)
{
    return RecordValues(testenv::ReadFile(directory + "\\fake_operation_record.txt"));
}

// The text colour the status field is drawn in now.
inline COLORREF StatusTextColor(HWND dialog)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_STATUS)));
    const COLORREF color = ::GetTextColor(dc);
    ::DeleteDC(dc);
    return color;
}

// Another copy of the tool: this test program started again to run only
// the test AnotherCopyOfTheTool.DISABLED_LaunchesGetVersion, which is skipped
// otherwise. It launches Get Version on the test system in a Utilities window
// of its own, tells so with a file, and then closes its window at once (Done,
// Yes) or, when it stays, once told to (or never, when it is ended first).
inline const char* const kCopyStaysVariable = "TARSEL_TEST_COPY_STAYS";
inline const std::string kCopyLaunchedCue = testenv::TestProgramDirectory() + "\\copy-launched";
inline const std::string kCopyCloseCue = testenv::TestProgramDirectory() + "\\copy-close";

// Starts that copy; true once it has launched.
inline bool StartAnotherCopy(testenv::ChildProcess& copy, bool stays)
{
    ::DeleteFileA(kCopyLaunchedCue.c_str());
    ::DeleteFileA(kCopyCloseCue.c_str());
    ::SetEnvironmentVariableA(kCopyStaysVariable, stays ? "1" : nullptr);
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    const bool started = copy.Start(std::string("\"") + self +
                                    "\" --gtest_also_run_disabled_tests "
                                    "--gtest_filter=AnotherCopyOfTheTool.DISABLED_LaunchesGetVersion");
    ::SetEnvironmentVariableA(kCopyStaysVariable, nullptr);
    return started && ui::WaitUntil([&] { return testenv::FileExists(kCopyLaunchedCue); }, 20000);
}

// The window with access to what the tests check after it has closed.
class TestUtilitiesDlg : public CUtilitiesDlg {
public:
    explicit TestUtilitiesDlg(CLaunchRecords& programs, CRunHistory* history = nullptr)
        : CUtilitiesDlg(programs, history) {}
    bool WorkerRunning() const { return m_run.WorkerRunning(); }
    // Keeps the window's thread busy this long after Execute Utility, as a
    // slow or loaded machine would.
    DWORD busyAfterExecuteMs = 0;
    // When Done's handler returned, and whether the worker still ran then.
    std::atomic<DWORD> doneReturnedAt{0};
    std::atomic<bool> workerRunningAfterDone{false};

    // Keeps the window's thread busy from Hold until Release, as a slow or
    // loaded machine would: what reaches the window meanwhile waits for it.
    // Hold returns once the window is held.
    bool Hold(HWND hwnd)
    {
        ::ResetEvent(m_release.get());
        m_held = false;
        ::PostMessageA(hwnd, kHoldMessage, 0, 0);
        return ui::WaitUntil([&] { return m_held.load(); });
    }
    void Release() { ::SetEvent(m_release.get()); }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message != kHoldMessage)
            return CUtilitiesDlg::OnMessage(message, wParam, lParam, result);
        m_held = true;
        ::WaitForSingleObject(m_release.get(), 60000);
        result = 0;
        return true;
    }

    void OnCommand(UINT id, UINT code, HWND control) override
    {
        CUtilitiesDlg::OnCommand(id, code, control);
        if (id == IDC_EXECUTE && busyAfterExecuteMs != 0)
            ::Sleep(busyAfterExecuteMs);
        if (id == IDC_UTILITIES_DONE) {
            workerRunningAfterDone = m_run.WorkerRunning();
            doneReturnedAt = ::GetTickCount();
        }
    }

private:
    static constexpr UINT kHoldMessage = WM_APP + 40;
    win::UniqueHandleKernel m_release{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> m_held{false};
};

class OperationRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::RemoveTree(programs.Folder());
        testenv::RemoveTree("C:\\oxa");
        for (const char* system : {kSystem, kOtherSystem}) {
            ::CreateDirectoryA("C:\\oxa", nullptr);
            ::CreateDirectoryA((std::string("C:\\oxa\\") + system).c_str(), nullptr);
        }
        ::CreateDirectoryA(kVersionDir.c_str(), nullptr);
        InstallFakeProgram(kVersionDir + "\\getver.exe");
        WriteConfiguration(0);
    }
    void TearDown() override
    {
        ::DeleteFileA(configurationPath.c_str());
        for (DWORD pid : started) EndProcess(pid);
        testenv::RemoveTree("C:\\oxa");
    }

    void WriteConfiguration(int timerTicks, const std::string& getVersionDirectory = "version",
                            const std::string& getVersionProgram = "getver.exe")
    {
        testenv::WriteFile(configurationPath, Configuration(timerTicks, getVersionDirectory, getVersionProgram));
    }
    static void EndProcess(DWORD pid)
    {
        win::UniqueHandleKernel process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (!process) return;
        ::TerminateProcess(process.get(), 0);
        ::WaitForSingleObject(process.get(), 5000);
    }
    static void InstallFakeProgram(const std::string& path)
    {
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_OPERATION_PATH), path)) << path;
    }
    // The script of the program at `programPath` (its name with ".script").
    static void WriteScript(const std::string& programPath, const std::string& script)
    {
        testenv::WriteFile(programPath.substr(0, programPath.rfind('.')) + ".script", script);
    }
    static void Cue(const std::string& directory, const std::string& name)
    {
        testenv::WriteFile(directory + "\\" + name, "");
    }
    // Remembers the stand-in started in `directory`, so TearDown ends it.
    void RememberStarted(const std::string& directory)
    {
        const std::string pid = ReadRecord(directory)["pid"];
        if (!pid.empty()) started.insert(static_cast<DWORD>(std::stoul(pid)));
    }
    bool WaitForRecord(const std::string& directory)
    {
        const bool recorded = ui::WaitUntil([&] { return !ReadRecord(directory)["pid"].empty(); });
        RememberStarted(directory);
        return recorded;
    }

    static void SelectSystem(HWND hwnd, const char* system = kSystem)
    {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_LIST, system));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::ComboSelectedText(hwnd, IDC_SYSTEM_LIST) == system; }));
    }
    static void ChooseOperation(HWND hwnd, int id)
    {
        ui::ClickItem(hwnd, id);
        ASSERT_TRUE(ui::WaitUntil(
            [&] { return ::SendMessageA(::GetDlgItem(hwnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    }
    static void Execute(HWND hwnd) { ui::ClickItem(hwnd, IDC_EXECUTE); }
    // Selects the test system, chooses Get Version and executes it; true once
    // the stand-in program has started.
    bool LaunchGetVersion(HWND hwnd)
    {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        if (::testing::Test::HasFatalFailure()) return false;
        Execute(hwnd);
        return WaitForRecord(kVersionDir);
    }
    static bool StatusBecomes(HWND hwnd, const std::string& text, DWORD timeoutMs = ui::kDefaultTimeoutMs)
    {
        return ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS) == text; }, timeoutMs);
    }
    static void ExpectMessage(const std::string& text)
    {
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr) << "expected: " << text;
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        ui::AnswerMessageBox(box.hwnd, IDOK);
    }
    // One operation timer tick, as the timer delivers it.
    static void Tick(HWND hwnd) { ::SendMessageA(hwnd, WM_TIMER, kOperationTimerId, 0); }

    const std::string configurationPath = testenv::TestProgramDirectory() + "\\TarselInstallUtility.ini";
    std::set<DWORD> started;
    // What the application keeps for every Utilities window it opens: the
    // launch records, in the history folder beside the test program.
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
};

}  // namespace operation_runs
