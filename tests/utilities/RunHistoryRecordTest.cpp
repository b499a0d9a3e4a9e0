// Every end of an operation run is recorded once in the run history, with its
// messages kept, and ends the run once: its time-out and the current
// directory go with it. A message file that a run left running went on
// writing is kept before the next launch deletes it.
#include "OperationRunFixture.h"

#include "history/CRunHistory.h"
#include "history/HistoryFileNames.h"
#include "history/RunHistoryReader.h"
#include "utilities/runs/RunsLeftBehind.h"

namespace {

using namespace operation_runs;

class RunHistoryRecordTest : public OperationRunTest {
protected:
    void SetUp() override
    {
        OperationRunTest::SetUp();
        testenv::RemoveTree(folder);
    }
    void TearDown() override
    {
        OperationRunTest::TearDown();
        testenv::RemoveTree(folder);
    }
    std::vector<RunRecord> Runs() const { return ReadRunHistory(testenv::ReadFile(history.FilePath())); }
    std::string Kept(const RunRecord& run) const
    {
        return run.messagesFile.empty() ? "(none)" : testenv::ReadFile(folder + "\\" + run.messagesFile);
    }
    int KeptFileCount() const
    {
        int count = 0;
        WIN32_FIND_DATAA found{};
        win::UniqueFindHandle search(::FindFirstFileA((folder + "\\*.txt").c_str(), &found));
        if (search) {
            do ++count;
            while (::FindNextFileA(search.get(), &found));
        }
        return count;
    }

    const std::string folder = testenv::TestProgramDirectory() + "\\history";
    CRunHistory history{folder};
};

const std::string kTimeOutText = "FAILED to receive result file for Last Operation ( getver.exe )";
const char* const kNoResultLine = "no result line\n";

std::string CurrentDirectory()
{
    char path[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, path);
    return path;
}

TEST_F(RunHistoryRecordTest, ARunEndedWithoutAResultGivesBackTheCurrentDirectoryBeforeItsTimeOut)
{
    WriteConfiguration(3);
    WriteScript(kVersionDir + "\\getver.exe", "record\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        EXPECT_EQ(CurrentDirectory(), kVersionDir);
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", kNoResultLine);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));
        // The in-progress text stays for the time-out to replace, but the run is over.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
    });
    EXPECT_EQ(CurrentDirectory(), testenv::TestProgramDirectory());
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "ERROR");
    EXPECT_EQ(runs[0].detail, "result file without a result line");
    ::SetCurrentDirectoryA(testenv::TestProgramDirectory().c_str());
}

TEST_F(RunHistoryRecordTest, ALaunchThatIsRefusedOrDoesNotStartLeavesTheEarlierRunsTimeOutItsOwn)
{
    // Get Revision runs op.exe in ops, beside Get Version's directory.
    WriteConfiguration(2);
    WriteScript(kVersionDir + "\\getver.exe", "record\n");
    const std::string opsDir = kSystemDir + "\\ops";
    ::CreateDirectoryA(opsDir.c_str(), nullptr);
    const std::string leftover = opsDir + "\\oxaconfig_result.txt";
    testenv::WriteFile(leftover, "Result: Success\r\n");
    ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_READONLY);
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        const auto runWithoutResult = [&](size_t runs) {
            ChooseOperation(hwnd, IDC_GET_VERSION);
            ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
            Execute(hwnd);
            ASSERT_TRUE(WaitForRecord(kVersionDir));
            ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
            testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", kNoResultLine);
            ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == runs; }));
            ChooseOperation(hwnd, IDC_GET_REVISION);
        };

        // Refused: the earlier run's time-out names its own program.
        runWithoutResult(1);
        Execute(hwnd);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text.rfind("The file " + leftover, 0), 0u) << box.text;
        ui::AnswerMessageBox(box.hwnd, IDOK);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        Tick(hwnd);
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);

        // Not started (there is no op.exe): that is what the status keeps.
        ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        runWithoutResult(2);
        Execute(hwnd);
        const std::string notStarted = "FAILED to start Last Operation ( op.exe ): ";
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS).rfind(notStarted, 0) == 0; }))
            << ui::GetItemText(hwnd, IDC_STATUS);
        const std::string status = ui::GetItemText(hwnd, IDC_STATUS);
        Tick(hwnd);
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), status);
        EXPECT_EQ(StatusTextColor(hwnd), RGB(255, 0, 0));
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].outcome, "ERROR");
    EXPECT_EQ(runs[1].outcome, "ERROR");
    EXPECT_EQ(runs[2].outcome, "NOT STARTED");
    EXPECT_EQ(runs[2].operation, "Get Revision");
    EXPECT_EQ(runs[2].program, opsDir + "\\op.exe");
    EXPECT_EQ(runs[2].workingDirectory, opsDir);
}

TEST_F(RunHistoryRecordTest, AResultFileReadAsTheTimeOutEndsTheRunGivesOneLine)
{
    WriteConfiguration(1);
    WriteScript(kVersionDir + "\\getver.exe", "record\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The worker reads the file while the window is busy; the time-out's
        // tick comes before the worker's news, which it then takes first:
        // the run ended without a result, and the time-out shows that.
        ASSERT_TRUE(dialog.Hold(hwnd));
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", kNoResultLine);
        const bool workerEnded = ui::WaitUntil([&] { return !dialog.WorkerRunning(); });
        ::SendNotifyMessageA(hwnd, WM_TIMER, kOperationTimerId, 0);
        dialog.Release();
        ASSERT_TRUE(workerEnded);
        ASSERT_TRUE(StatusBecomes(hwnd, kTimeOutText));
        ::Sleep(1000);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "ERROR");
    EXPECT_EQ(runs[0].detail, "result file without a result line");
}

TEST_F(RunHistoryRecordTest, AResultWrittenDuringTheLastPauseBeforeTheTimeOutWinsOverIt)
{
    WriteConfiguration(1);
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The worker lets the new file settle for 300 ms; the time-out's
        // last tick comes meanwhile.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "Result: Success\r\n");
        ::Sleep(100);
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "OPERATION COMPLETED");
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "COMPLETED");
}

TEST_F(RunHistoryRecordTest, WhenWindowsEndsTheSessionTheRunIsRecordedBeforeTheHandlerReturns)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage burning\nhang\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        EXPECT_EQ(::SendMessageA(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        std::vector<RunRecord> runs = Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
        EXPECT_EQ(runs[0].detail, "Windows ended the session during the run");
        EXPECT_EQ(Kept(runs[0]), "burning\r\n");
        // The end of the session that follows writes nothing more.
        ::SendMessageA(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        EXPECT_EQ(Runs().size(), 1u);
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
    });
}

TEST_F(RunHistoryRecordTest, ARunWhoseToolEndedFirstIsRecordedAsLeftRunningAtTheNextStart)
{
    // Another copy of the tool launches; it is ended before its program,
    // which then writes a result that no window reads.
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage burning\nwait go\nresult Success\n");
    testenv::ChildProcess copy;
    ASSERT_TRUE(StartAnotherCopy(copy, true));
    copy.Kill();
    ASSERT_TRUE(copy.WaitForExit(10000));
    RememberStarted(kVersionDir);
    Cue(kVersionDir, "go");
    const DWORD pid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));
    win::UniqueHandleKernel program(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ASSERT_TRUE(program);
    ASSERT_EQ(::WaitForSingleObject(program.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(testenv::FileExists(kVersionDir + "\\oxaconfig_result.txt"));
    EXPECT_TRUE(Runs().empty());

    // The next start records it, once.
    RecordRunsLeftBehind(history, programs);
    RecordRunsLeftBehind(history, programs);
    std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
    EXPECT_EQ(runs[0].detail, kNoWindowFollowedDetail);
    EXPECT_EQ(runs[0].system, kSystem);
    EXPECT_EQ(runs[0].operation, "Get Version");
    EXPECT_EQ(Kept(runs[0]), "burning\r\n");

    // A new run there is its own: its program's outcome, and no second line
    // or copy for the earlier one.
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage again\nresult Success\n");
    ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
    runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
    EXPECT_EQ(runs[1].outcome, "COMPLETED");
    EXPECT_EQ(Kept(runs[1]), "again\r\n");
    EXPECT_EQ(KeptFileCount(), 2);
}

TEST_F(RunHistoryRecordTest, AMessageFileThatNoRecordTiesToARunIsKeptUnderThatName)
{
    testenv::WriteFile(kVersionDir + "\\oxaconfig_msg.txt", "from long ago\r\n");
    WriteScript(kVersionDir + "\\getver.exe", "record\nresult Success\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
    int untied = 0;
    WIN32_FIND_DATAA found{};
    win::UniqueFindHandle search(::FindFirstFileA((folder + "\\*-rova-rk701-unknown run.txt").c_str(), &found));
    if (search) {
        do {
            ++untied;
            EXPECT_EQ(testenv::ReadFile(folder + "\\" + found.cFileName), "from long ago\r\n");
        } while (::FindNextFileA(search.get(), &found));
    }
    EXPECT_EQ(untied, 1);
}

TEST_F(RunHistoryRecordTest, EachEndOfARunGivesOneLineWithItsOutcomeAndItsMessages)
{
    WriteConfiguration(1);
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        const auto run = [&](const std::string& script) {
            WriteScript(kVersionDir + "\\getver.exe", script);
            ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
            Execute(hwnd);
        };
        run("record\nmessage all went well\nresult Success\n");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));

        run("record\nmessage it broke\nresult FAILED code 42\n");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));

        run("record\nmessage waiting for the device\nhang\n");
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES).find("waiting") != std::string::npos; }));
        Tick(hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
        EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));

        ::DeleteFileA((kVersionDir + "\\getver.exe").c_str());
        Execute(hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 4; }));
    });

    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 4u);
    struct Expected {
        const char* outcome;
        const char* detail;
        const char* messages;
    } expected[] = {
        {"COMPLETED", "", "all went well\r\n"},
        {"ERROR", "FAILED code 42", "it broke\r\n"},
        {"TIMED OUT", "", "waiting for the device\r\n"},
        {"NOT STARTED", nullptr, "(none)"},
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunRecord& r = runs[i];
        EXPECT_EQ(r.outcome, expected[i].outcome) << i;
        if (expected[i].detail != nullptr)
            EXPECT_EQ(r.detail, expected[i].detail) << i;
        else
            EXPECT_FALSE(r.detail.empty()) << i;
        EXPECT_EQ(Kept(r), expected[i].messages) << i;
        EXPECT_EQ(r.kind, "operation");
        EXPECT_EQ(r.system, kSystem);
        EXPECT_EQ(r.operation, "Get Version");
        EXPECT_EQ(r.version, "");
        EXPECT_EQ(r.program, kVersionDir + "\\getver.exe");
        EXPECT_EQ(r.workingDirectory, kVersionDir);
        EXPECT_FALSE(r.computer.empty());
        EXPECT_GE(r.seconds, 0);
    }
}

TEST_F(RunHistoryRecordTest, ARunLeftRunningIsRecordedAndWhatItWroteLaterIsKeptUnderItsOwnNamesBeforeTheNextLaunch)
{
    // Get Version and Get Revision share a directory and a program here.
    WriteConfiguration(0, "ops", "op.exe");
    const std::string opsDir = kSystemDir + "\\ops";
    ::CreateDirectoryA(opsDir.c_str(), nullptr);
    InstallFakeProgram(opsDir + "\\op.exe");
    WriteScript(opsDir + "\\op.exe", "record\nmessage first\nwait more\nmessage second\nhang\n");
    {
        TestUtilitiesDlg dialog(programs, &history);
        ui::RunModal(dialog, [&](HWND hwnd) {
            SelectSystem(hwnd);
            ChooseOperation(hwnd, IDC_GET_VERSION);
            Execute(hwnd);
            ASSERT_TRUE(WaitForRecord(opsDir));
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " first\r\n"; }));
            ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            ASSERT_NE(box.hwnd, nullptr);
            ui::AnswerMessageBox(box.hwnd, IDYES);
            ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }));
        });
    }
    std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
    EXPECT_EQ(Kept(runs[0]), "first\r\n");

    // The program goes on writing, then ends; the next launch there, of
    // another operation, keeps that first.
    Cue(opsDir, "more");
    ASSERT_TRUE(ui::WaitUntil(
        [&] { return testenv::ReadFile(opsDir + "\\oxaconfig_msg.txt") == "first\r\nsecond\r\n"; }));
    EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(opsDir)["pid"])));
    WriteScript(opsDir + "\\op.exe", "record\nmessage new run\nresult Success\n");
    ::DeleteFileA((opsDir + "\\fake_operation_record.txt").c_str());
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_REVISION);
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(opsDir));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));
    });
    runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].outcome, "COMPLETED");
    EXPECT_EQ(runs[1].operation, "Get Revision");
    EXPECT_EQ(Kept(runs[1]), "new run\r\n");
    // Two kept files, one per run: the first run's copy, named for that run
    // (its start, its system, its operation), now holds what it wrote after
    // too; the second run's.
    EXPECT_EQ(KeptFileCount(), 2);
    EXPECT_EQ(runs[0].messagesFile, KeptMessagesFileName(runs[0].started, kSystem, "Get Version"));
    EXPECT_EQ(Kept(runs[0]), "first\r\nsecond\r\n");

    // Unchanged since, it is not kept again by a later launch there.
    TestUtilitiesDlg again(programs, &history);
    ui::RunModal(again, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_REVISION);
        ::DeleteFileA((opsDir + "\\fake_operation_record.txt").c_str());
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(opsDir));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
    });
    EXPECT_EQ(KeptFileCount(), 3);
}

}  // namespace
