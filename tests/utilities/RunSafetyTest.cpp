// Runs whose status can be trusted: the window never shows an outcome that the
// run's own program did not write, never starts a second program where one
// still runs, ends at once a run whose program did not start, and keeps
// hostile catalogue values away from the command interpreter.
#include "ConsoleRun.h"
#include "OperationRunFixture.h"

#include "history/CRunHistory.h"
#include "history/HistoryFileNames.h"
#include "history/RunEnvironment.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <thread>

namespace {

using namespace operation_runs;

const std::string kTimeOutText = "FAILED to receive result file for Last Operation ( getver.exe )";

// The message box that refuses a launch: its text, answered with OK.
std::string RefusalText()
{
    const ui::MessageBoxInfo box = ui::WaitForMessageBox();
    if (box.hwnd == nullptr) return "(no message box)";
    ui::AnswerMessageBox(box.hwnd, IDOK);
    return box.text;
}

std::string CurrentDirectory()
{
    char path[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, path);
    return path;
}

std::string UserName()
{
    char name[257] = "";
    DWORD length = sizeof name;
    ::GetUserNameA(name, &length);
    return name;
}

// The refusal of a launch on a system where a program launched earlier
// still runs: it names the program, its operation, when and by whom it was
// started.
void ExpectStillRunningRefusal(const std::string& text)
{
    const std::string start = "The getver.exe program started earlier in " + kVersionDir +
                              " is still running: the Get Version operation on rova-rk701, started ";
    const std::string end = ".\nWait until it has ended, or end it, before starting another operation on this system.";
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    EXPECT_NE(text.find(" by " + UserName() + " on "), std::string::npos) << text;
    EXPECT_TRUE(text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) << text;
}

}  // namespace

TEST(AnotherCopyOfTheTool, DISABLED_LaunchesGetVersion)
{
    CRunHistory history(HistoryFolderOf(testenv::TestProgramDirectory()));
    CLaunchRecords launches(LaunchRecordsFolderOf(history.Folder()));
    TestUtilitiesDlg dialog(launches, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_LIST, kSystem));
        ui::ClickItem(hwnd, IDC_GET_VERSION);
        ui::ClickItem(hwnd, IDC_EXECUTE);
        ASSERT_TRUE(ui::WaitUntil([&] { return !ReadRecord(kVersionDir)["pid"].empty(); }));
        testenv::WriteFile(kCopyLaunchedCue, "");
        char stays[8] = "";
        if (::GetEnvironmentVariableA(kCopyStaysVariable, stays, sizeof stays) > 0)
            ui::WaitUntil([&] { return testenv::FileExists(kCopyCloseCue); }, 60000);
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        ui::AnswerMessageBox(box.hwnd, IDYES);
    });
}

namespace {

TEST_F(OperationRunTest, NoSecondProgramOnASystemWhoseProgramStillRunsWhoeverLaunchedIt)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    ::CreateDirectoryA((kSystemDir + "\\ops").c_str(), nullptr);
    InstallFakeProgram(kSystemDir + "\\ops\\op.exe");
    WriteScript(kSystemDir + "\\ops\\op.exe", "record\nhang\n");
    CRunHistory history(HistoryFolderOf(testenv::TestProgramDirectory()));

    // The command-line runner shares the configuration and the history of
    // the tests' program: it lies beside it. It needs the NFS server.
    const std::string runner = testenv::TestProgramDirectory() + "\\TarselRun.exe";
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_RUNNER_PATH), runner));
    testenv::ScratchDirectory nfs("run-safety-nfs");
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), nfs / "Nfs_serv.exe"));
    testenv::ChildProcess server;
    ASSERT_TRUE(server.Start("\"" + (nfs / "Nfs_serv.exe") + "\""));

    enum class FirstLaunch { ThisWindowLeftRunning, CopyThatWasClosed, CopyStillOpen, CommandLineRunner };
    struct Case {
        const char* name;
        FirstLaunch first;
        int secondOperation;
    };
    const Case cases[] = {
        {"another operation, after Done and Yes in this program", FirstLaunch::ThisWindowLeftRunning,
         IDC_GET_REVISION},
        {"the same operation, after Done and Yes and a new window", FirstLaunch::ThisWindowLeftRunning,
         IDC_GET_VERSION},
        {"the same operation, after the tool was closed and started again", FirstLaunch::CopyThatWasClosed,
         IDC_GET_VERSION},
        {"another operation, beside a second copy of the tool that runs it", FirstLaunch::CopyStillOpen,
         IDC_GET_REVISION},
        {"another operation, beside the command-line runner that runs it", FirstLaunch::CommandLineRunner,
         IDC_GET_REVISION},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        ::DeleteFileA((kSystemDir + "\\ops\\fake_operation_record.txt").c_str());
        testenv::ChildProcess copy;
        testenv::BackgroundConsoleRun runnerRun;
        if (test.first == FirstLaunch::CommandLineRunner) {
            ASSERT_TRUE(runnerRun.Start(runner, std::string("--system ") + kSystem + " --operation \"Get Version\"",
                                        testenv::TestProgramDirectory()));
            ASSERT_TRUE(ui::WaitUntil([&] { return testenv::FileExists(kVersionDir + "\\fake_operation_record.txt"); },
                                      20000))
                << runnerRun.OutputSoFar();
        } else if (test.first == FirstLaunch::ThisWindowLeftRunning) {
            TestUtilitiesDlg first(programs, &history);
            ui::RunModal(first, [&](HWND hwnd) {
                ASSERT_TRUE(LaunchGetVersion(hwnd));
                ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
                const ui::MessageBoxInfo box = ui::WaitForMessageBox();
                ASSERT_NE(box.hwnd, nullptr);
                ui::AnswerMessageBox(box.hwnd, IDYES);
            });
        } else {
            const bool stays = test.first == FirstLaunch::CopyStillOpen;
            ASSERT_TRUE(StartAnotherCopy(copy, stays));
            if (!stays) {
                ASSERT_TRUE(copy.WaitForExit(20000));
            }
        }
        ASSERT_FALSE(HasFatalFailure());
        const DWORD firstPid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));
        started.insert(firstPid);
        if (test.first == FirstLaunch::ThisWindowLeftRunning) {
            // The runner is refused in the same words on a system whose program
            // a window left running.
            const testenv::ConsoleRun refused = testenv::RunConsoleProgram(
                runner, std::string("--system ") + kSystem + " --operation \"Get Revision\"",
                testenv::TestProgramDirectory());
            EXPECT_EQ(refused.code, 4) << refused.out << refused.err;
            EXPECT_NE(refused.out.find("is still running: the Get Version operation on rova-rk701"), std::string::npos)
                << refused.out;
            EXPECT_FALSE(testenv::FileExists(kSystemDir + "\\ops\\fake_operation_record.txt"));
        }

        TestUtilitiesDlg second(programs, &history);
        ui::RunModal(second, [&](HWND hwnd) {
            SelectSystem(hwnd);
            ChooseOperation(hwnd, test.secondOperation);
            Execute(hwnd);
            ExpectStillRunningRefusal(RefusalText());
            ::Sleep(300);
            EXPECT_FALSE(testenv::FileExists(kSystemDir + "\\ops\\fake_operation_record.txt"));
            EXPECT_EQ(ReadRecord(kVersionDir)["pid"], std::to_string(firstPid));
            ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        });
        testenv::WriteFile(kCopyCloseCue, "");
        copy.WaitForExit(20000);
        EndProcess(firstPid);
    }

    // Its program ended, a record left on disk refuses nothing.
    ASSERT_TRUE(testenv::FileExists(programs.PathOf(kSystem, kVersionDir)));
    TestUtilitiesDlg after(programs, &history);
    ui::RunModal(after, [&](HWND hwnd) {
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        ui::AnswerMessageBox(box.hwnd, IDYES);
    });
}

TEST_F(OperationRunTest, LeftoverResultFileThatCannotBeDeletedRefusesTheLaunch)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    const std::string leftover = kVersionDir + "\\oxaconfig_result.txt";
    testenv::WriteFile(leftover, "Result: Success\r\n");
    ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_READONLY);
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        ui::SetItemText(hwnd, IDC_STATUS, "before");
        Execute(hwnd);
        const std::string text = RefusalText();
        EXPECT_EQ(text.rfind("The file " + leftover + " of an earlier run could not be deleted: ", 0), 0u) << text;
        EXPECT_NE(text.find("so the operation is not started."), std::string::npos) << text;
        // Nothing started, and the window is as it was.
        ::Sleep(800);
        EXPECT_FALSE(testenv::FileExists(kVersionDir + "\\fake_operation_record.txt"));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "before");

        // Once the file can go, the launch goes ahead and waits for the new result.
        ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        EXPECT_FALSE(testenv::FileExists(leftover));
        ::Sleep(800);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
    });
}

TEST_F(OperationRunTest, AProgramThatStillRunsAfterItsTimeOutRefusesASecondLaunchInAnyWindow)
{
    WriteConfiguration(1);
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    DWORD firstPid = 0;
    {
        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            firstPid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));
            Tick(hwnd);
            ASSERT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);
            ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());

            Execute(hwnd);
            ExpectStillRunningRefusal(RefusalText());
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);
        });
    }
    // Another window of the same program: the first program still runs there.
    TestUtilitiesDlg reopened(programs);
    ui::RunModal(reopened, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        Execute(hwnd);
        ExpectStillRunningRefusal(RefusalText());
        ::Sleep(500);
        EXPECT_FALSE(testenv::FileExists(kVersionDir + "\\fake_operation_record.txt"));

        // Once it has ended, the directory is free again.
        EndProcess(firstPid);
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        EXPECT_NE(ReadRecord(kVersionDir)["pid"], std::to_string(firstPid));
    });
}

TEST_F(OperationRunTest, AProgramThatCannotStartEndsTheRunAtOnceInRed)
{
    // There, but no program Windows can start.
    testenv::WriteFile(kVersionDir + "\\getver.exe", "not a program\r\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Never "in progress", however long: the time-out is 0 ticks here.
            Execute(hwnd);
            ASSERT_TRUE(ui::WaitUntil([&] {
                return ui::GetItemText(hwnd, IDC_STATUS).rfind("FAILED to start Last Operation ( getver.exe ): ", 0) == 0;
            }, 3000)) << ui::GetItemText(hwnd, IDC_STATUS);
            EXPECT_GT(ui::GetItemText(hwnd, IDC_STATUS).size(),
                      std::string("FAILED to start Last Operation ( getver.exe ): ").size());
            EXPECT_TRUE(ui::NoMessageBoxWithin(300)) << attempt;  // a new Execute is accepted
            ::Sleep(1200);
            EXPECT_EQ(StatusTextColor(hwnd), RGB(255, 0, 0)) << "red, not flashing";
        }
    });
}

TEST_F(OperationRunTest, AProgramNamedWithoutExtensionStartsItsExeOrElseItsBatchFile)
{
    WriteConfiguration(0, "version", "getver");
    WriteScript(kVersionDir + "\\getver.exe", "record\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        EXPECT_EQ(ReadRecord(kVersionDir)["arg0"], kVersionDir + "\\getver.exe");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));

        ::DeleteFileA((kVersionDir + "\\getver.exe").c_str());
        testenv::WriteFile(kVersionDir + "\\getver.bat",
                           "@echo off\r\necho %~f0 %1>batch_ran.txt\r\necho Result: FAILED>oxaconfig_result.txt\r\n");
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( FAILED )"));
        EXPECT_EQ(testenv::ReadFile(kVersionDir + "\\batch_ran.txt"), kVersionDir + "\\getver.bat no_msg\r\n");
    });
}

TEST_F(OperationRunTest, ABatchFileNamedWithTrailingDotsRunsAsTheBatchFileWindowsOpens)
{
    WriteConfiguration(0, "version", "getver.bat..");
    testenv::WriteFile(kVersionDir + "\\getver.bat",
                       "@echo off\r\necho %~f0 %1>batch_ran.txt\r\necho Result: FAILED>oxaconfig_result.txt\r\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( FAILED )")) << ui::GetItemText(hwnd, IDC_STATUS);
        EXPECT_EQ(testenv::ReadFile(kVersionDir + "\\batch_ran.txt"), kVersionDir + "\\getver.bat no_msg\r\n");
    });
}

TEST_F(OperationRunTest, HostileBatchProgramsAreRefusedBeforeAnythingIsTouched)
{
    // Each batch file would leave the marker if it ran; each case also has a
    // file of an earlier run in the working directory, which must stay.
    const std::string marker = "C:\\oxa\\marker.txt";
    const std::string markerBatch = "@echo off\r\necho ran>" + marker + "\r\n";
    struct Case {
        const char* system;
        std::string directory;
        std::string program;
        std::string existingBatch;  // where a batch file is put (empty: none can exist)
        std::string workDir;
    } cases[] = {
        // Catalogue values end at a blank or comma, so an injection has none.
        {kSystem, "version", "x\"&echo.pwned>" + marker + "&\".bat", "", kVersionDir},
        {kSystem, "ver%CD%x", "run.bat", kSystemDir + "\\ver%CD%x\\run.bat", kSystemDir + "\\ver%CD%x"},
        {kSystem, "..\\..\\outside", "run.bat", "C:\\outside\\run.bat", "C:\\outside"},
        {kSystem, "version", "..\\..\\evil.bat", "C:\\oxa\\evil.bat", kVersionDir},
        {"ro%CD%-rk701", "version", "run.bat", "C:\\oxa\\ro%CD%-rk701\\version\\run.bat",
         "C:\\oxa\\ro%CD%-rk701\\version"},
        // Windows drops the trailing dot and opens the batch file.
        {kSystem, "ver%CD%x", "run.bat.", kSystemDir + "\\ver%CD%x\\run.bat", kSystemDir + "\\ver%CD%x"},
        {kSystem, "version", "..\\..\\evil.cmd.", "C:\\oxa\\evil.cmd", kVersionDir},
    };
    for (const Case& c : cases) {
        const std::string label = c.directory + " | " + c.program + " | " + c.system;
        WriteConfiguration(0, c.directory, c.program);
        if (!c.existingBatch.empty()) {
            const std::string folder = c.existingBatch.substr(0, c.existingBatch.rfind('\\'));
            ::CreateDirectoryA(folder.substr(0, folder.rfind('\\')).c_str(), nullptr);
            ::CreateDirectoryA(folder.c_str(), nullptr);
            testenv::WriteFile(c.existingBatch, markerBatch);
        }
        const std::string earlier = c.workDir + "\\oxaconfig_msg.txt";
        testenv::WriteFile(earlier, "earlier run\r\n");

        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            SelectSystem(hwnd, c.system);
            ChooseOperation(hwnd, IDC_GET_VERSION);
            Execute(hwnd);
            const std::string text = RefusalText();
            EXPECT_EQ(text.rfind("The operation program ", 0), 0u) << label << ": " << text;
            EXPECT_NE(text.find("so it is not started."), std::string::npos) << label << ": " << text;
            ::Sleep(800);
            EXPECT_FALSE(testenv::FileExists(marker)) << label;
            EXPECT_EQ(testenv::ReadFile(earlier), "earlier run\r\n") << label;
            EXPECT_NE(ui::GetItemText(hwnd, IDC_STATUS), kInProgress) << label;
        });
        ::DeleteFileA(marker.c_str());
    }
    testenv::RemoveTree("C:\\outside");
}

TEST_F(OperationRunTest, AMissingProgramFileIsRefusedByItsFullPathBeforeAnythingIsTouched)
{
    // Each case leaves the files of an earlier run and a history; a refused
    // launch keeps them as they are, writes no launch record and starts nothing.
    const std::string folder = kSystemDir + "\\version\\getver.exe.d";
    struct Case {
        const char* program;
        std::string text;
    } cases[] = {
        {"getinfo.bat", "The operation program " + kVersionDir + "\\getinfo.bat does not exist, so it is not started."},
        {"getver.exe", "The operation program " + kVersionDir + "\\getver.exe does not exist, so it is not started."},
        {"getver",
         "The operation program " + kVersionDir + "\\getver (.com, .exe, .bat or .cmd) does not exist, so it is not "
         "started."},
        {"getver.exe.d",
         "The operation program " + folder + " is a folder, not a program file, so it is not started."},
    };
    ::DeleteFileA((kVersionDir + "\\getver.exe").c_str());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    CRunHistory history(HistoryFolderOf(testenv::TestProgramDirectory()));
    testenv::RemoveTree(history.Folder());
    const char* const earlierFiles[] = {"oxaconfig_msg.txt", "oxaconfig_result.txt", "oxaconfig_progress.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        WriteConfiguration(0, "version", c.program);
        for (const char* name : earlierFiles) testenv::WriteFile(kVersionDir + "\\" + name, "Result: earlier\r\n");
        TestUtilitiesDlg dialog(programs, &history);
        ui::RunModal(dialog, [&](HWND hwnd) {
            SelectSystem(hwnd);
            ChooseOperation(hwnd, IDC_GET_VERSION);
            ui::SetItemText(hwnd, IDC_STATUS, "before");
            Execute(hwnd);
            EXPECT_EQ(RefusalText(), c.text);
            ::Sleep(500);
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "before");
            EXPECT_FALSE(dialog.WorkerRunning());
        });
        for (const char* name : earlierFiles)
            EXPECT_EQ(testenv::ReadFile(kVersionDir + "\\" + name), "Result: earlier\r\n") << name;
        EXPECT_FALSE(testenv::FileExists(programs.PathOf(kSystem, kVersionDir)));
        EXPECT_TRUE(testenv::FilesBelow(history.Folder()).empty());
    }
    testenv::RemoveTree(history.Folder());
}

TEST_F(OperationRunTest, EscapeTheCloseBoxAndAltF4AskDuringARun)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    const std::string question = "The getver.exe operation is still in progress.\n Are you sure you want to EXIT?";
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        const auto askedAndAnswered = [&](int answer) {
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            if (box.hwnd == nullptr) return false;
            EXPECT_EQ(box.text, question);
            ui::AnswerMessageBox(box.hwnd, answer);
            return true;
        };
        ::PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box, and Alt+F4
        ASSERT_TRUE(askedAndAnswered(IDNO));
        ui::FocusItem(hwnd, IDC_SYSTEM_LIST);
        ui::PressKey(::GetDlgItem(hwnd, IDC_SYSTEM_LIST), VK_ESCAPE);
        ASSERT_TRUE(askedAndAnswered(IDNO));
        ::Sleep(300);
        EXPECT_TRUE(::IsWindow(hwnd));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);

        ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
        ASSERT_TRUE(askedAndAnswered(IDYES));
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
    });
}

TEST_F(OperationRunTest, AResultBeforeTheWindowHandlesItsStartIsNotUndoneByTheTimeOut)
{
    WriteConfiguration(1);
    WriteScript(kVersionDir + "\\getver.exe", "result Success\n");
    TestUtilitiesDlg dialog(programs);
    dialog.busyAfterExecuteMs = 1500;
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        Tick(hwnd);  // the one tick of the time-out, had it been left running
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "OPERATION COMPLETED");
        Execute(hwnd);
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
    });
}

TEST_F(OperationRunTest, AForeignShowTextMessageIsHarmless)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // Any program on the desktop can post this number with any values.
        for (LPARAM kind : {0, 1, 2})
            ::PostMessageA(hwnd, WM_UTIL_SHOW_TEXT, static_cast<WPARAM>(0xDEADBEEF), kind);
        ::Sleep(500);
        ASSERT_TRUE(::IsWindow(hwnd));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        Cue(kVersionDir, "go");
        EXPECT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
}

TEST_F(OperationRunTest, AProgressFileHeldWithoutDeleteSharingCountsOnceAndDoesNotStarveMessages)
{
    WriteConfiguration(2);
    WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nmessage after the report\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ui::SetItemText(hwnd, IDC_STATUS, "marker");
        win::UniqueHandleKernel held(::CreateFileA((kVersionDir + "\\oxaconfig_progress.txt").c_str(),
                                                   GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        const char report[] = "Result: Processing step 1\r\n";
        DWORD written = 0;
        ::WriteFile(held.get(), report, sizeof report - 1, &written, nullptr);
        ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
        ui::SetItemText(hwnd, IDC_STATUS, "marker");
        Tick(hwnd);  // 1 of 2

        // The messages are still followed while the report stays.
        Cue(kVersionDir, "go");
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " after the report\r\n"; }))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        ::Sleep(1500);
        // Not counted again: the text stays and the time-out was not restarted.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "marker");
        Tick(hwnd);  // 2 of 2
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);
    });
}

TEST_F(OperationRunTest, SystemsAreListedWithoutTouchingTheCurrentDirectory)
{
    ::SetCurrentDirectoryA((std::string("C:\\oxa\\") + kOtherSystem).c_str());
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_LIST), (std::vector<std::string>{kSystem, kOtherSystem}));
        EXPECT_EQ(CurrentDirectory(), std::string("C:\\oxa\\") + kOtherSystem);
    });
    ::SetCurrentDirectoryA(testenv::TestProgramDirectory().c_str());
}

}  // namespace

// Another copy of the tool, or another run of the command-line runner,
// reads a launch record while this one replaces it: the replacement waits
// for the reader instead of refusing the launch.
TEST(LaunchRecordFiles, ARecordBeingReadIsReplacedOnceTheReaderLetsGo)
{
    testenv::ScratchDirectory folder("launch-record-readers");
    CLaunchRecords records(folder / "launches");
    LaunchRecord record;
    record.system = "rova-rk701";
    record.operation = "Get Version";
    record.workingDirectory = "C:\\oxa\\rova-rk701\\version\\";
    record.started = CurrentLocalTime();
    CLaunchRecords::FillThisTool(record);
    std::string failure;
    ASSERT_TRUE(records.Write(record, failure)) << failure;

    const std::wstring path = WideFromUtf8(records.PathOf(record.system, record.workingDirectory));
    win::UniqueHandleKernel reader(::CreateFileW(path.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    std::thread letGo([&] {
        ::Sleep(300);
        reader.reset();
    });
    record.operation = "Get Revision";
    EXPECT_TRUE(records.Write(record, failure)) << failure;
    letGo.join();
    const std::optional<LaunchRecord> read = records.Find(record.workingDirectory);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->operation, "Get Revision");
}
