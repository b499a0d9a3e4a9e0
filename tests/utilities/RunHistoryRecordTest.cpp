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

// Each test starts and ends with the history folder removed, so the history file and the kept
// files it reads back hold only what that test's runs wrote.
class RunHistoryRecordTest : public OperationRunTest {
protected:
    void SetUp() override
    {
        OperationRunTest::SetUp();
        // Removed after the base set-up, so nothing left from an earlier test can add lines to
        // Runs or files to KeptFileCount.
        testenv::RemoveTree(folder);
    }
    void TearDown() override
    {
        OperationRunTest::TearDown();
        // Removed again after the base tear-down, so a failed test leaves nothing for the next one
        // to read.
        testenv::RemoveTree(folder);
    }
    // Re-reads and parses the whole history file on every call, which is why the tests can poll it
    // inside WaitUntil; they take index order as the order in which the runs ended.
    std::vector<RunRecord> Runs() const { return ReadRunHistory(testenv::ReadFile(history.FilePath())); }

    // A kept messages file as read back: the "Name: value" lines of its
    // header, up to the line of dashes, and the program's lines after it (the
    // whole file when it has no such line).
    using Header = std::vector<std::pair<std::string, std::string>>;
    struct KeptFile {
        Header header;
        std::string messages;
    };
    // Read back by text search rather than by any parser: for "System: S\r\n" + 40 dashes +
    // "\r\nburning\r\n", the header is {"System","S"} and the messages are "burning\r\n".
    static KeptFile ReadKept(const std::string& path)
    {
        KeptFile kept;
        const std::string content = testenv::ReadFile(path);
        const std::string separator = "\r\n" + std::string(40, '-');
        // find returns the first match, so a message line of dashes further down cannot be
        // mistaken for the header's separator.
        const size_t end = content.find(separator);
        // Starts at end + 2 to skip the separator's own CRLF, and finds the CRLF that closes the
        // dash line however many dashes it has; with no separator, or no line break after it, the
        // whole content counts as messages and the header stays empty.
        const size_t bodyStart = end == std::string::npos ? std::string::npos : content.find("\r\n", end + 2);
        if (bodyStart == std::string::npos) {
            kept.messages = content;
            return kept;
        }
        kept.messages = content.substr(bodyStart + 2);
        // Only the text before the separator is split, so the header never takes in a message
        // line.
        std::istringstream lines(content.substr(0, end));
        std::string line;
        while (std::getline(lines, line)) {
            // getline splits at '\n' only, so each line still ends with the '\r' of CRLF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t colon = line.find(':');
            // A line with no colon becomes a name equal to the whole line (substr up to npos) with
            // an empty value.
            std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
            // Only one space is dropped, so "Version: " reads as "" and "Name:  x" reads as " x";
            // this is how the empty values expected by HeaderOf compare equal.
            if (!value.empty() && value[0] == ' ') value.erase(0, 1);
            kept.header.emplace_back(line.substr(0, colon), value);
        }
        return kept;
    }
    std::string Kept(const RunRecord& run) const
    {
        // "(none)" marks a run with no messages file, so it can't be confused with a kept file
        // whose messages are empty.
        return run.messagesFile.empty() ? "(none)" : ReadKept(folder + "\\" + run.messagesFile).messages;
    }
    // Takes the messages file without checking it is set, so the callers first make sure the run
    // has one.
    Header KeptHeader(const RunRecord& run) const { return ReadKept(folder + "\\" + run.messagesFile).header; }
    // What the header of a run's kept messages tells: what its line tells.
    static Header HeaderOf(const RunRecord& run)
    {
        // The outcome line joins outcome and detail: "ERROR" with "FAILED code 42" gives "ERROR
        // (FAILED code 42)", while "COMPLETED" with an empty detail stays "COMPLETED".
        return {{"System", run.system},
                {"Operation", run.operation},
                {"Version", run.version},
                {"Computer", run.computer},
                {"User", run.user},
                {"Started", FormatIsoTime(run.started)},
                {"Ended", FormatIsoTime(run.ended)},
                {"Outcome", run.outcome + (run.detail.empty() ? "" : " (" + run.detail + ")")}};
    }
    // Counts every *.txt file in the history folder; when FindFirstFileA finds none, or the folder
    // is absent, the count is 0, and the do/while counts the first match as well.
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

    // Declared before history, so it is initialized before history{folder} reads it; swapping the
    // two members would build the history from an empty string.
    const std::string folder = testenv::TestProgramDirectory() + "\\history";
    CRunHistory history{folder};
};

// The status text the tests expect once the time-out has replaced the in-progress text; it names
// getver.exe, Get Version's program.
const std::string kTimeOutText = "FAILED to receive result file for Last Operation ( getver.exe )";
// A result file with no result line; the run it ends is recorded as ERROR, "result file without a
// result line".
const char* const kNoResultLine = "no result line\n";

// Read into a fixed MAX_PATH buffer and compared as plain strings with the expected directories.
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
        // While the run is in progress, the process's current directory is the program's
        // directory.
        EXPECT_EQ(CurrentDirectory(), kVersionDir);
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", kNoResultLine);
        // Writing the result file ends the run, so one history line appears while the status still
        // shows the in-progress text.
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));
        // The in-progress text stays for the time-out to replace, but the run is over.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        // Closing may have to wait for the end of the run's time-out, hence the longer 5000 ms
        // wait.
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
    });
    // Once the window is gone, the current directory is back to the test program's directory.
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
    // There, but no program Windows can start.
    testenv::WriteFile(opsDir + "\\op.exe", "not a program\r\n");
    const std::string leftover = opsDir + "\\oxaconfig_result.txt";
    testenv::WriteFile(leftover, "Result: Success\r\n");
    ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_READONLY);
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        // One run of Get Version that ends without a result: the record file is deleted so that
        // WaitForRecord waits for this launch, and the lambda returns only when the history holds
        // `runs` lines, leaving Get Revision chosen for the next Execute.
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
        // The read-only result file left in ops makes this launch stop at a message box that names
        // it; rfind(..., 0) == 0 is a starts-with test.
        Execute(hwnd);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text.rfind("The file " + leftover, 0), 0u) << box.text;
        ui::AnswerMessageBox(box.hwnd, IDOK);
        // After the refusal the status still shows the earlier run's in-progress text, and the
        // ticks that follow turn it into that run's own time-out text.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kInProgress);
        Tick(hwnd);
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);

        // Not started (op.exe is no program): that is what the status keeps.
        ::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        // With the leftover file writable again the launch goes ahead, but op.exe is no program
        // Windows can start.
        runWithoutResult(2);
        Execute(hwnd);
        const std::string notStarted = "FAILED to start Last Operation ( op.exe ): ";
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS).rfind(notStarted, 0) == 0; }))
            << ui::GetItemText(hwnd, IDC_STATUS);
        const std::string status = ui::GetItemText(hwnd, IDC_STATUS);
        Tick(hwnd);
        Tick(hwnd);
        // The ticks no longer change the status: the failure to start is the text that stays, in
        // red.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), status);
        EXPECT_EQ(StatusTextColor(hwnd), RGB(255, 0, 0));
    });
    const std::vector<RunRecord> runs = Runs();
    // Three lines for four Execute calls: the refused launch adds none.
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
        // The wait's result is checked only after Release, so a failed wait does not end the
        // lambda while the window is still held.
        const bool workerEnded = ui::WaitUntil([&] { return !dialog.WorkerRunning(); });
        ::SendNotifyMessageA(hwnd, WM_TIMER, kOperationTimerId, 0);
        dialog.Release();
        ASSERT_TRUE(workerEnded);
        ASSERT_TRUE(StatusBecomes(hwnd, kTimeOutText));
        ::Sleep(1000);
        // A second later the status still holds the time-out text: the worker's news, taken after
        // it, does not overwrite it.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), kTimeOutText);
    });
    const std::vector<RunRecord> runs = Runs();
    // The run ended once, so one line, with the result file's outcome.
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
        // The script records and then hangs, so the run ends only through the result file written
        // below.
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // The worker lets the new file settle for 300 ms; the time-out's
        // last tick comes meanwhile.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_result.txt", "Result: Success\r\n");
        ::Sleep(100);
        // With this configuration, this is the last tick before the time-out; it arrives 100 ms
        // into the worker's 300 ms pause, before the result has been read.
        Tick(hwnd);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), "OPERATION COMPLETED");
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    // The result wins, and the time-out adds no line.
    EXPECT_EQ(runs[0].outcome, "COMPLETED");
}

TEST_F(RunHistoryRecordTest, WhenWindowsEndsTheSessionTheRunIsRecordedBeforeTheHandlerReturns)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage burning\nhang\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        // SendMessageA returns only after the handler has run, so the history line must already be
        // written when it returns TRUE.
        EXPECT_EQ(::SendMessageA(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        std::vector<RunRecord> runs = Runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
        EXPECT_EQ(runs[0].detail, "Windows ended the session during the run");
        EXPECT_EQ(Kept(runs[0]), "burning\r\n");
        // The end of the session that follows writes nothing more.
        ::SendMessageA(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        // The WM_ENDSESSION that follows adds no line and shows no message box within 300 ms.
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
    // The other copy launches Get Version and is killed while its program waits for "go", so no
    // window is left to read the result.
    ASSERT_TRUE(StartAnotherCopy(copy, true));
    copy.Kill();
    ASSERT_TRUE(copy.WaitForExit(10000));
    RememberStarted(kVersionDir);
    Cue(kVersionDir, "go");
    // The program's process id comes from the record file that the script writes.
    const DWORD pid = static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"]));
    win::UniqueHandleKernel program(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    ASSERT_TRUE(program);
    ASSERT_EQ(::WaitForSingleObject(program.get(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(testenv::FileExists(kVersionDir + "\\oxaconfig_result.txt"));
    // The program has ended and left its result file, yet nothing is recorded until the next
    // start.
    EXPECT_TRUE(Runs().empty());

    // The next start records it, once.
    RecordRunsLeftBehind(history, programs);
    // A second call finds nothing new, so the run still has a single line.
    RecordRunsLeftBehind(history, programs);
    std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
    EXPECT_EQ(runs[0].detail, kNoWindowFollowedDetail);
    EXPECT_EQ(runs[0].system, kSystem);
    EXPECT_EQ(runs[0].operation, "Get Version");
    EXPECT_EQ(Kept(runs[0]), "burning\r\n");
    EXPECT_EQ(KeptHeader(runs[0]), HeaderOf(runs[0]));

    // A new run there is its own: its program's outcome, and no second line
    // or copy for the earlier one.
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage again\nresult Success\n");
    ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
    // A fresh launch of the same operation in the same directory must get its own outcome, and
    // must not record the earlier run again.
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
    EXPECT_EQ(KeptHeader(runs[1]), HeaderOf(runs[1]));
    // Two kept files: the left-running run's and the new run's, with no second copy of the first.
    EXPECT_EQ(KeptFileCount(), 2);
}

TEST_F(RunHistoryRecordTest, AMessageFileThatNoRecordTiesToARunIsKeptUnderThatName)
{
    // A message file already in the directory before any launch, which no record ties to a run.
    testenv::WriteFile(kVersionDir + "\\oxaconfig_msg.txt", "from long ago\r\n");
    WriteScript(kVersionDir + "\\getver.exe", "record\nresult Success\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
    });
    int untied = 0;
    WIN32_FIND_DATAA found{};
    // The wildcard leaves the front of the name open, so the count does not depend on when the
    // file was kept.
    win::UniqueFindHandle search(::FindFirstFileA((folder + "\\*-rova-rk701-unknown run.txt").c_str(), &found));
    if (search) {
        do {
            ++untied;
            const KeptFile kept = ReadKept(folder + "\\" + found.cFileName);
            EXPECT_EQ(kept.messages, "from long ago\r\n");
            // Only the system is known of its run.
            const Header header = {{"System", kSystem}, {"Operation", "unknown run"}, {"Version", ""},
                                   {"Computer", ""},    {"User", ""},                 {"Started", ""},
                                   {"Ended", ""},       {"Outcome", ""}};
            EXPECT_EQ(kept.header, header);
        } while (::FindNextFileA(search.get(), &found));
    }
    // The leftover is kept exactly once.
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
            // Each run rewrites the script and deletes the record file, so WaitForRecord waits for
            // the new launch.
            WriteScript(kVersionDir + "\\getver.exe", script);
            ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
            Execute(hwnd);
        };
        run("record\nmessage all went well\nresult Success\n");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));

        run("record\nmessage it broke\nresult FAILED code 42\n");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( FAILED code 42 )"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));

        run("record\nmessage waiting for the device\nhang\n");
        ASSERT_TRUE(WaitForRecord(kVersionDir));
        // Waiting until the message shows makes sure the run is under way before it is timed out.
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES).find("waiting") != std::string::npos; }));
        // With this configuration a single tick times the run out; the process is ended only after
        // its line is written.
        Tick(hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
        EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));

        // Overwriting the program with text makes the next launch fail to start.
        testenv::WriteFile(kVersionDir + "\\getver.exe", "not a program\r\n");
        Execute(hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 4; }));
    });

    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 4u);
    // A null detail means any detail that is not empty, since the start failure carries text from
    // the system.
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
        // The run that never started has no messages file, so Kept gives "(none)" and no header is
        // checked.
        EXPECT_EQ(Kept(r), expected[i].messages) << i;
        if (!r.messagesFile.empty()) {
            EXPECT_EQ(KeptHeader(r), HeaderOf(r)) << i;
        }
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

TEST_F(RunHistoryRecordTest, AKeptFileTellsItsRunAboveTheProgramsLinesUnchanged)
{
    const std::string versionDir = kSystemDir + "\\burn\\software\\rk7sw3.2.0";
    // CreateDirectoryA creates one level at a time, so the parents come first.
    for (const std::string& dir : {kSystemDir + "\\burn", kSystemDir + "\\burn\\software", versionDir})
        ::CreateDirectoryA(dir.c_str(), nullptr);
    InstallFakeProgram(versionDir + "\\burnsw.exe");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_BURN_SOFTWARE);
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "rk7sw3.2.0"));
        // Lines of every shape, a line of dashes among them.
        WriteScript(versionDir + "\\burnsw.exe",
                    "record\nmessage Burning\tblock 1   \nmessage ----------------------------------------------\n"
                    "message    indented\nresult FAILED: the router controller does not answer\n");
        // The messages keep tabs, trailing and leading spaces, and a dash line longer than the
        // separator; ReadKept still finds the header's separator first, above them.
        Execute(hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));
        // Waiting for the worker to finish keeps its reading of the first run apart from the next
        // launch.
        ASSERT_TRUE(ui::WaitUntil([&] { return !dialog.WorkerRunning(); }));

        // Messages that come after the run's end are kept by the next launch
        // there, under the run they belong to (a run of another second, so
        // that its kept file has a name of its own).
        ::Sleep(1100);
        // This run gives its result first and writes its message 1.5 s after its end, once its
        // line is already recorded.
        WriteScript(versionDir + "\\burnsw.exe", "record\nresult Success\nsleep 1500\nmessage written after the end\n");
        ::DeleteFileA((versionDir + "\\fake_operation_record.txt").c_str());
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(versionDir));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));
        const DWORD pid = static_cast<DWORD>(std::stoul(ReadRecord(versionDir)["pid"]));
        win::UniqueHandleKernel program(::OpenProcess(SYNCHRONIZE, FALSE, pid));
        ASSERT_TRUE(program);
        // Waiting for the program to exit makes sure the late message is in the message file
        // before the next launch.
        ASSERT_EQ(::WaitForSingleObject(program.get(), 20000), WAIT_OBJECT_0);
        ::DeleteFileA((versionDir + "\\fake_operation_record.txt").c_str());
        // This third launch finds the late messages and keeps them before starting its own run.
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(versionDir));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].version, "rk7sw3.2.0");
    EXPECT_EQ(runs[0].detail, "FAILED: the router controller does not answer");
    EXPECT_EQ(KeptHeader(runs[0]), HeaderOf(runs[0]));
    EXPECT_EQ(Kept(runs[0]), "Burning\tblock 1   \r\n----------------------------------------------\r\n"
                             "   indented\r\n");

    ASSERT_EQ(runs[1].outcome, "COMPLETED");
    // The second run's line names no messages file, because none had been written when it ended.
    ASSERT_EQ(runs[1].messagesFile, "") << "the messages came before the end";
    const KeptFile late =
        ReadKept(folder + "\\" + KeptMessagesFileName(runs[1].started, kSystem, "Burn Software"));
    EXPECT_EQ(late.header, HeaderOf(runs[1]));
    EXPECT_EQ(late.messages, "written after the end\r\n");
}

TEST_F(RunHistoryRecordTest, ARunLeftRunningIsRecordedAndWhatItWroteLaterIsKeptUnderItsOwnNamesBeforeTheNextLaunch)
{
    // Get Version and Get Revision share a directory and a program here.
    WriteConfiguration(0, "ops", "op.exe");
    const std::string opsDir = kSystemDir + "\\ops";
    ::CreateDirectoryA(opsDir.c_str(), nullptr);
    InstallFakeProgram(opsDir + "\\op.exe");
    // The script writes one message, waits for "more", writes another, then hangs so the run never
    // ends on its own.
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
            // Answering yes to the question asked by Done closes the window and leaves the program
            // running.
            ui::AnswerMessageBox(box.hwnd, IDYES);
            ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }));
        });
    }
    std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].outcome, "LEFT RUNNING");
    EXPECT_EQ(Kept(runs[0]), "first\r\n");
    EXPECT_EQ(KeptHeader(runs[0]), HeaderOf(runs[0]));

    // The program goes on writing, then ends; the next launch there, of
    // another operation, keeps that first.
    Cue(opsDir, "more");
    // The program goes on writing to the message file after its run has been recorded.
    ASSERT_TRUE(ui::WaitUntil(
        [&] { return testenv::ReadFile(opsDir + "\\oxaconfig_msg.txt") == "first\r\nsecond\r\n"; }));
    // Ended here so that the next launch finds a message file no run is still writing.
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
    // The first run's copy keeps the name it was given when the run was recorded.
    EXPECT_EQ(runs[0].messagesFile, KeptMessagesFileName(runs[0].started, kSystem, "Get Version"));
    // The copy now holds the message written after the window closed as well.
    EXPECT_EQ(Kept(runs[0]), "first\r\nsecond\r\n");
    // The copy brought up to date still tells its own run.
    EXPECT_EQ(KeptHeader(runs[0]), HeaderOf(runs[0]));
    EXPECT_EQ(KeptHeader(runs[1]), HeaderOf(runs[1]));

    // Unchanged since, it is not kept again by a later launch there.
    TestUtilitiesDlg again(programs, &history);
    // A third launch in the same directory finds the first run's copy unchanged.
    ui::RunModal(again, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_REVISION);
        ::DeleteFileA((opsDir + "\\fake_operation_record.txt").c_str());
        Execute(hwnd);
        ASSERT_TRUE(WaitForRecord(opsDir));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 3; }));
    });
    // Three files: the two earlier runs' and this run's; the first run's copy is not made again.
    EXPECT_EQ(KeptFileCount(), 3);
}

}  // namespace
