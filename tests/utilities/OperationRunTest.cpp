// Running operations from the real Utilities window: the refusals, the launch
// (working directory, command line, old result files), the files the program
// writes and what the window shows of them, the time-out, Done, and the help
// popups.
#include "OperationRunFixture.h"

#include "utilities/CHelpPopup.h"

namespace {

using namespace operation_runs;

// Walks the refusals in turn, each reachable only once the one before is out of the way: no
// system, then Burn Software with no version, then any Execute while a run goes on. Each shows its
// box with OK only, and the status text stays as the step before left it.
TEST_F(OperationRunTest, RefusalsComeInOrderAndChangeNothing)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    ::CreateDirectoryA((kSystemDir + "\\burn").c_str(), nullptr);
    ::CreateDirectoryA((kSystemDir + "\\burn\\software").c_str(), nullptr);
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        // No system is selected yet, so Execute is refused first and the status field keeps its
        // empty text.
        Execute(hwnd);
        ExpectMessage("Select a system device before proceeding.");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "");

        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_BURN_SOFTWARE);
        Execute(hwnd);
        // The software directory was created with nothing in it, so no version can be chosen and
        // the burn is refused; the status is left as a single blank.
        ExpectMessage("FAILED: Please select a version to Burn before proceeding");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), " ");

        ChooseOperation(hwnd, IDC_GET_VERSION);
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
        ASSERT_TRUE(WaitForRecord(kVersionDir));

        // Still running, whatever is chosen now.
        ChooseOperation(hwnd, IDC_BURN_SOFTWARE);
        Execute(hwnd);
        // The refusal names the running program, getver.exe, not the Burn Software just chosen,
        // and the in-progress text is untouched.
        ExpectMessage("The getver.exe operation is still in progress.");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
    });
}

TEST_F(OperationRunTest, LaunchDeletesOldResultsAndPassesItsQuotedPathAndNoMsg)
{
    // A version directory with blanks: the program must still get its whole
    // path as its first argument.
    const std::string versionDir = kSystemDir + "\\burn\\software\\rk7sw 1.2 beta";
    // Parents come first because CreateDirectoryA makes only one level at a time.
    for (const std::string& dir : {kSystemDir + "\\burn", kSystemDir + "\\burn\\software", versionDir})
        ::CreateDirectoryA(dir.c_str(), nullptr);
    const std::string program = versionDir + "\\burnsw.exe";
    InstallFakeProgram(program);
    // After recording its launch it waits for a go file before writing a FAILED result, so the run
    // stays open while its launch is checked.
    WriteScript(program, "record\nwait go\nresult FAILED\n");
    // Left over from an earlier run: taken for this run's, they would end it at once.
    testenv::WriteFile(versionDir + "\\oxaconfig_result.txt", "Result: Success\n");
    testenv::WriteFile(versionDir + "\\oxaconfig_progress.txt", "Result: Processing\n");
    testenv::WriteFile(versionDir + "\\oxaconfig_msg.txt", "old message\n");

    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_BURN_SOFTWARE);
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "rk7sw 1.2 beta"));
        Execute(hwnd);
        // The old files are checked for once the record exists, so they were gone by the time the
        // new program was running.
        ASSERT_TRUE(WaitForRecord(versionDir));
        for (const char* name : {"oxaconfig_result.txt", "oxaconfig_progress.txt", "oxaconfig_msg.txt"})
            EXPECT_FALSE(testenv::FileExists(versionDir + "\\" + name)) << name;

        std::map<std::string, std::string> record = ReadRecord(versionDir);
        // Two arguments: the program's own path as arg0, arriving whole despite its blanks, and
        // no_msg as the only argument after it.
        EXPECT_EQ(record["argc"], "2");
        EXPECT_EQ(record["arg0"], program);
        EXPECT_EQ(record["arg1"], "no_msg");
        // The working directory is the version directory, the same one the old result files were
        // cleared from.
        EXPECT_EQ(record["cwd"], versionDir);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), " OPERATION IN PROGRESS ( burnsw.exe )");

        // Blinking: red and the field's grey take turns (one phase a second).
        std::set<COLORREF> seen;
        // Up to 3.5 s leaves room for more than one phase change at one phase a second; the wait
        // ends as soon as two different colours have been seen.
        ui::WaitUntil([&] { seen.insert(StatusTextColor(hwnd)); return seen.size() >= 2; }, 3500);
        EXPECT_EQ(seen, (std::set<COLORREF>{RGB(255, 0, 0), RGB(238, 238, 238)}));

        Cue(versionDir, "go");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( FAILED )"));
        // Flashing stopped: the error stays in the red of the failure texts.
        seen.clear();
        // 25 samples 100 ms apart cover 2.5 s, more than two blink phases, so a blink still going
        // would add a second colour to the set.
        for (int i = 0; i < 25; ++i) {
            seen.insert(StatusTextColor(hwnd));
            ::Sleep(100);
        }
        EXPECT_EQ(seen, (std::set<COLORREF>{RGB(255, 0, 0)}));
    });
}

TEST_F(OperationRunTest, SetLaunchesTheReleaseBatchOfTheChosenVersionEachTime)
{
    const std::string releaseDir = kSystemDir + "\\burn\\release";
    for (const std::string& dir : {kSystemDir + "\\burn", releaseDir}) ::CreateDirectoryA(dir.c_str(), nullptr);
    // The batch appends its first argument to launches.txt and writes a success result; it is the
    // only file in the release directory, and the list below offers 5.2 for it.
    testenv::WriteFile(releaseDir + "\\rel_5.2.bat",
                       "@echo off\r\necho %1>>launches.txt\r\necho Result: Success>oxaconfig_result.txt\r\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_BURN_SET);
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_VERSION_LIST), (std::vector<std::string>{"SELECT VERSION", "5.2"}));
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "5.2"));
        // Each pass must end with OPERATION COMPLETED and one more line in launches.txt.
        for (int launch = 1; launch <= 2; ++launch) {
            Execute(hwnd);
            ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED")) << launch;
            std::string expected;
            // After launch n the file holds n lines of no_msg; launch 2 expects no_msg\r\n twice.
            for (int i = 0; i < launch; ++i) expected += "no_msg\r\n";
            EXPECT_EQ(testenv::ReadFile(releaseDir + "\\launches.txt"), expected);
            // Clearing the status makes the next pass wait for a fresh OPERATION COMPLETED rather
            // than see the one from the pass before.
            ui::SetItemText(hwnd, IDC_STATUS, "");
        }
    });
}

TEST_F(OperationRunTest, ProgressMessagesAndResultReachTheWindow)
{
    WriteScript(kVersionDir + "\\getver.exe",
                "record\n"
                "progress Processing step 1 of 3\n"
                "message first line\n"
                "wait go1\n"
                "message   second line   \n"
                "wait go2\n"
                "message third line\n"
                "wait go3\n"
                "rewrite shorter\n"
                "wait go4\n"
                "result Success\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        // The script's first progress report is written right after the record, before any
        // message.
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The progress report is read and its file deleted.
        ASSERT_TRUE(ui::WaitUntil([&] { return !testenv::FileExists(kVersionDir + "\\oxaconfig_progress.txt"); }));
        // Reading the report leaves the in-progress text as the launch set it.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);

        // The pane shows the whole file each time it grows.
        const char* const steps[] = {" first line\r\n", " first line\r\n   second line\r\n",
                                     " first line\r\n   second line\r\n third line\r\n"};
        // The expected texts show each line with one leading blank and without the trailing blanks
        // the script gave the second line.
        for (int step = 0; step < 3; ++step) {
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == steps[step]; }))
                << step << ": " << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
            // Scrolled down to the end, never sideways: the wrapped lines
            // are seen from their first character.
            HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
            // The first visible line's first character is looked up and its drawn position asked
            // for; a negative x would mean the pane was scrolled sideways.
            const LRESULT firstVisible = ::SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0);
            const LRESULT lineStart = ::SendMessageA(pane, EM_LINEINDEX, firstVisible, 0);
            const LRESULT position = ::SendMessageA(pane, EM_POSFROMCHAR, lineStart, 0);
            // EM_POSFROMCHAR packs a signed x in the low word, hence the cast to short before the
            // comparison.
            EXPECT_GE(static_cast<short>(LOWORD(position)), 0) << step;
            // The next cue is written only after this step is checked, so the file cannot grow
            // past the expected state.
            Cue(kVersionDir, "go" + std::to_string(step + 1));
        }
        // The rewritten file is shorter: the pane shows it as it is now.
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " shorter\r\n"; }))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        Cue(kVersionDir, "go4");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        // The result file is still there after the run has ended.
        EXPECT_TRUE(testenv::FileExists(kVersionDir + "\\oxaconfig_result.txt"));
    });
}

// aaaa is replaced by bbbb, which is the same size, so the window has to see the change by
// something other than the file's length.
TEST_F(OperationRunTest, MessageFileRewrittenWithTheSameSizeIsReadAgain)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage aaaa\nwait go\nrewrite bbbb\nwait go2\nmessage cc\n"
                                              "wait go3\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " aaaa\r\n"; }));
        Cue(kVersionDir, "go");
        // The test waits until the rewrite is on disk, so an unchanged pane afterwards means the
        // window missed it, not that the file was late.
        ASSERT_TRUE(ui::WaitUntil([&] { return testenv::ReadFile(kVersionDir + "\\oxaconfig_msg.txt") == "bbbb\r\n"; }));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " bbbb\r\n"; }))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        Cue(kVersionDir, "go2");
        // The appended line follows the rewritten one, so reading goes on from the rewritten file.
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " bbbb\r\n cc\r\n"; }));
        Cue(kVersionDir, "go3");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
}

TEST_F(OperationRunTest, ResultFileIsReadBeforeAProgressFileBesideIt)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The value after "Result: " is 250 x's plus Success, 257 characters; cut at 255 it ends
        // in "Succe", so the run ends in error with the x's as its value.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "Result: " + std::string(250, 'x') + "Success\n");
        // Both files exist before the window's next look; the run ends on the result alone.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_progress.txt", "Result: Processing\n");
        // The value is cut at 255 characters, so "Success" is not part of it.
        ASSERT_TRUE(ui::WaitUntil(
            [&] { return ui::GetItemText(hwnd, IDC_STATUS).rfind("OPERATION ERROR ( xxxxx", 0) == 0; }))
            << ui::GetItemText(hwnd, IDC_STATUS);
        ::Sleep(500);
        // Half a second after the end, the progress file is still there: it was not read and
        // deleted as a report would be.
        EXPECT_TRUE(testenv::FileExists(kVersionDir + "\\oxaconfig_progress.txt"));
    });
}

// Uses Tick so the time-out count is exact, independent of the real timer.
TEST_F(OperationRunTest, ProgressReportsRestartTheTimeOutAndOtherValuesAreOnlyDeleted)
{
    // The time-out is two ticks.
    WriteConfiguration(2);
    WriteScript(kVersionDir + "\\getver.exe", "record\nwait go1\nprogress Process\nwait go2\n"
                                              "progress PROCESSING more\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The marker shows whether anything writes the status after the launch.
        ui::SetItemText(hwnd, IDC_STATUS, "marker");
        // SendMessageA returns only after the window has handled the tick, so the count is one
        // when this call returns.
        Tick(hwnd);  // 1 of 2

        // "Process" is no report: deleted, nothing shown, the time-out goes on.
        Cue(kVersionDir, "go1");
        ::Sleep(1500);
        EXPECT_FALSE(testenv::FileExists(kVersionDir + "\\oxaconfig_progress.txt"));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "marker");

        // A report shows the in-progress text again and restarts the count.
        Cue(kVersionDir, "go2");
        // PROCESSING more counts as a report, although its case differs from Processing.
        ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
        ::Sleep(200);  // the posted timer restart
        Tick(hwnd);     // 1 of 2 again
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        Tick(hwnd);     // 2 of 2: time-out
        // The second tick after the restart reaches the limit of two, and the time-out text
        // replaces the in-progress text.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "FAILED to receive result file for Last Operation ( getver.exe )");
    });
}

TEST_F(OperationRunTest, ResultFileWithoutResultLineEndsARunOnlyAfterAReport)
{
    WriteConfiguration(3);
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // A result file with no Result line, before any progress report.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "no result line\n");
        ::Sleep(1000);
        // No outcome: the in-progress text stays until the time-out.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        // Three ticks reach the configured three.
        for (int tick = 0; tick < 3; ++tick) Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "FAILED to receive result file for Last Operation ( getver.exe )");

        // With a report before it, the same file ends the run in error. (The
        // first program has to end first: it still runs in the directory.)
        EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));
        WriteScript(kVersionDir + "\\getver.exe", "record\nprogress Processing\nhang\n");
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        Execute(hwnd);
        // The old record was deleted above, so this waits for the new program's record instead of
        // finding the first one's.
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
        // The report's file is gone, so the report was read before the result file below is
        // written.
        ASSERT_TRUE(ui::WaitUntil([&] { return !testenv::FileExists(kVersionDir + "\\oxaconfig_progress.txt"); }));
        ::Sleep(400);
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "no result line\n");
        // No value to follow it, in red.
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR"));
        // The bare OPERATION ERROR is drawn in red.
        EXPECT_EQ(StatusTextColor(hwnd), RGB(255, 0, 0));
    });
}

// The real operation timer, not Tick, must deliver the single tick; 45 s bounds the wait for it.
TEST_F(OperationRunTest, TimeOutAfterOneRealTickThenANewLaunchIsAccepted)
{
    WriteConfiguration(1);
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        const std::string failure = "FAILED to receive result file for Last Operation ( getver.exe )";
        ASSERT_TRUE(StatusBecomes(hwnd, failure, 45000));
        // A red phase is awaited first; 1.2 s later, longer than one blink phase, it must still be
        // red.
        ASSERT_TRUE(ui::WaitUntil([&] { return StatusTextColor(hwnd) == RGB(255, 0, 0); }, 3000));
        ::Sleep(1200);
        EXPECT_EQ(StatusTextColor(hwnd), RGB(255, 0, 0));  // no longer flashing

        // Once the program that never answered has ended, Execute starts anew.
        EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));
        // The new script writes its success result at once, without a record.
        WriteScript(kVersionDir + "\\getver.exe", "result Success\n");
        Execute(hwnd);
        // No refusal box: the timed-out run no longer counts as in progress.
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
}

TEST_F(OperationRunTest, TimerTicksZeroNeverTimesOut)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // SetUp wrote TIMER_TICKS 0, and fifty ticks leave the run going.
        for (int tick = 0; tick < 50; ++tick) Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        // The run is still in progress, so a second Execute is refused.
        Execute(hwnd);
        ExpectMessage("The getver.exe operation is still in progress.");
    });
}

TEST_F(OperationRunTest, ATimeOutLoweredBelowTheTicksAlreadyCountedEndsTheRunAtTheNextTick)
{
    WriteConfiguration(3);
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        Tick(hwnd);
        Tick(hwnd);  // 2 of 3
        // The file now gives one tick; choosing another system reads it again.
        WriteConfiguration(1);
        SelectSystem(hwnd, kOtherSystem);
        // The single blank shows the window has handled the new selection, and so has read the
        // configuration again.
        ASSERT_TRUE(StatusBecomes(hwnd, " "));
        // Two ticks counted already exceed the new limit of one, so this next tick ends the run.
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "FAILED to receive result file for Last Operation ( getver.exe )");
    });
}

TEST_F(OperationRunTest, WithoutATimeOutAResultFileWithoutResultLineShowsTheFailureAtOnce)
{
    // No tick count: no time-out would ever replace the in-progress text.
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "no result line\n");
        // With no time-out configured, the failure text comes from the result file itself.
        EXPECT_TRUE(StatusBecomes(hwnd, "FAILED to receive result file for Last Operation ( getver.exe )"));
        EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));
    });
}

TEST_F(OperationRunTest, AnotherSystemDuringARunBlanksBothTexts)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage hello\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == " hello\r\n"; }));
        SelectSystem(hwnd, kOtherSystem);
        // The selection's notification is handled on the window's thread.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS) == " "; }, 3000))
            << ui::GetItemText(hwnd, IDC_STATUS);
        EXPECT_EQ(ui::GetItemTextCrLf(hwnd, IDC_MESSAGES), " ");
    });
}

TEST_F(OperationRunTest, BusyRunCostsNextToNoProcessorTime)
{
    // A run that writes nothing: the worker must sleep between its looks.
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // FILETIME counts 100-nanosecond units, so kernel plus user time divided by 1e7 gives
        // processor seconds for the whole test process.
        const auto cpuSeconds = [] {
            FILETIME created, exited, kernel, user;
            ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
            const auto value = [](const FILETIME& t) {
                return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
            };
            return static_cast<double>(value(kernel) + value(user)) / 1e7;
        };
        const double before = cpuSeconds();
        ::Sleep(3000);
        const double used = cpuSeconds() - before;
        // The whole process is measured, so the bound covers the worker's looks together with
        // everything else running in it.
        EXPECT_LT(used, 0.5) << "processor seconds over 3 s of a silent run";
        // A result is still noticed promptly.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "Result: Success\n");
        // Sleeping between looks must still let a result show within 2 s.
        EXPECT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED", 2000));
    });
}

TEST_F(OperationRunTest, DoneWhileIdleClosesAtOnce)
{
    TestUtilitiesDlg dialog(programs);
    const INT_PTR result = ui::RunModal(dialog, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
        EXPECT_TRUE(ui::NoMessageBoxWithin(200));
    });
    // Done ends the modal loop with IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(OperationRunTest, DoneWhileRunningAsksAndYesClosesWithoutStoppingTheProgram)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage working\nwait go\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    DWORD pid = 0;
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        pid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));

        // The question adds the exit prompt to the same in-progress message the refusal uses.
        const std::string question = "The getver.exe operation is still in progress.\n Are you sure you want to EXIT?";
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, question);
        EXPECT_TRUE(box.hasIcon);
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Yes", "&No"}));
        // No keeps the window open and the run going.
        ui::AnswerMessageBox(box.hwnd, IDNO);
        // No: the run goes on to its result.
        Cue(kVersionDir, "go");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));

        // A second run, closed with Yes while it runs, once the first program has ended.
        {
            win::UniqueHandleKernel first(::OpenProcess(SYNCHRONIZE, FALSE, pid));
            if (first) ::WaitForSingleObject(first.get(), 5000);
        }
        WriteScript(kVersionDir + "\\getver.exe", "record\nmessage again\nhang\n");
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        pid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES).find("again") != std::string::npos; }));
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        ui::AnswerMessageBox(box.hwnd, IDYES);
        // Taken right after Yes and compared with doneReturnedAt, which OnCommand sets at the end
        // of Done's handler.
        const DWORD answered = ::GetTickCount();
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
        ASSERT_NE(dialog.doneReturnedAt.load(), 0u);
        // From the question's end to the handler's end: the wait for the
        // worker, not a fixed second.
        EXPECT_LT(static_cast<long>(dialog.doneReturnedAt.load() - answered), 700L);
        // The worker had already stopped when the handler returned.
        EXPECT_FALSE(dialog.workerRunningAfterDone.load());
    });
    // Still stopped after the modal loop has ended.
    EXPECT_FALSE(dialog.WorkerRunning());
    // The launched program keeps running.
    win::UniqueHandleKernel process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ASSERT_TRUE(process);
    // A zero-time wait that times out means the process has not exited; TearDown ends it through
    // started.
    EXPECT_EQ(::WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(OperationRunTest, HelpPopupOnOperationButtonsOnly)
{
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        // The popup is found by its window class, so it can be checked without a handle from the
        // window.
        const auto popup = [] { return ::FindWindowA(CHelpPopup::kWindowClass, nullptr); };
        // F1 on the focused control, as the system delivers it: the key's
        // help message (WM_KEYF1), which the control's default processing
        // turns into WM_HELP for the window.
        const auto askHelp = [&](int id) {
            ui::FocusItem(hwnd, id);
            ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == ::GetDlgItem(hwnd, id); }, 2000);
            constexpr UINT kKeyF1Message = 0x004D;
            ::PostMessageA(::GetDlgItem(hwnd, id), kKeyF1Message, 0, 0);
        };

        askHelp(IDC_GET_VERSION);
        // F1 on Get Version must bring up a visible popup within 3 s.
        ASSERT_TRUE(ui::WaitUntil([&] { return popup() != nullptr && ::IsWindowVisible(popup()); }, 3000));
        const std::string text = ui::GetText(popup());
        // The first line is the title; the text after the first newline starts the description.
        EXPECT_EQ(text.substr(0, text.find('\n')), "GET VERSION");
        EXPECT_EQ(text.substr(text.find('\n') + 1, 41), "This utility queries a OXA target device ");
        // The next key closes it.
        ui::PressKey(popup(), VK_SPACE);
        // The popup window is destroyed, not just hidden.
        ASSERT_TRUE(ui::WaitUntil([&] { return popup() == nullptr; }, 3000));

        // These controls are not operation buttons; 300 ms gives a popup time to appear if one
        // were shown.
        for (int id : {IDC_SYSTEM_LIST, IDC_VERSION_LIST, IDC_EXECUTE}) {
            askHelp(id);
            ::Sleep(300);
            EXPECT_EQ(popup(), nullptr) << id;
        }
        // The status field cannot take the keyboard focus here: ask for it directly.
        HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_STATUS, ::GetDlgItem(hwnd, IDC_STATUS), 0, {10, 10}};
        ::SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        // A help request sent straight for the status field also shows no popup.
        EXPECT_EQ(popup(), nullptr);
    });
}

TEST(HelpTexts, EveryOperationButtonHasOneAndNothingElse)
{
    // Each of these ids must have a text with a line that begins with This utility.
    const int withText[] = {1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036,
                            1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1062, 1063, 1064};
    for (int id : withText) {
        const std::string text = CHelpPopup::LoadHelpText(id);
        EXPECT_NE(text.find("\nThis utility "), std::string::npos) << id;
    }
    // The window's other controls, and the ids -1 and 0, give an empty text.
    for (int id : {IDC_SYSTEM_LIST, IDC_VERSION_LIST, IDC_STATUS, IDC_EXECUTE, IDC_UTILITIES_DONE, IDC_MESSAGES,
                   IDC_FILTER, IDC_VERSION_LABEL, IDC_GROUP_UTILITIES, -1, 0})
        EXPECT_EQ(CHelpPopup::LoadHelpText(id), "") << id;
    // The Burn Encoding text names the test system's conf file.
    EXPECT_NE(CHelpPopup::LoadHelpText(IDC_BURN_ENCODING).find("rova-rk701.conf.  You must"), std::string::npos);
    // 15 characters: the 14 of BURN SW/FW SET plus the newline that ends the title.
    EXPECT_EQ(CHelpPopup::LoadHelpText(IDC_BURN_SET).substr(0, 15), "BURN SW/FW SET\n");
}

}  // namespace
