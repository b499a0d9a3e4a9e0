// Every end of an operation run is recorded once in the run history, with its
// messages kept; a message file that a run left running went on writing is
// kept before the next launch deletes it.
#include "OperationRunFixture.h"

#include "history/CRunHistory.h"
#include "history/RunHistoryReader.h"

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
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_MESSAGES).find("waiting") != std::string::npos; }));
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

TEST_F(RunHistoryRecordTest, ARunLeftRunningIsRecordedAndWhatItWroteLaterIsKeptBeforeTheNextLaunch)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage first\nwait more\nmessage second\nhang\n");
    {
        TestUtilitiesDlg dialog(programs, &history);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_MESSAGES) == " first\r\n"; }));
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

    // The program goes on writing, then ends; the next launch keeps that first.
    Cue(kVersionDir, "more");
    ASSERT_TRUE(ui::WaitUntil(
        [&] { return testenv::ReadFile(kVersionDir + "\\oxaconfig_msg.txt") == "first\r\nsecond\r\n"; }));
    EndProcess(static_cast<DWORD>(std::stoul(ReadRecord(kVersionDir)["pid"])));
    WriteScript(kVersionDir + "\\getver.exe", "record\nmessage new run\nresult Success\n");
    ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));
    });
    runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].outcome, "COMPLETED");
    EXPECT_EQ(Kept(runs[1]), "new run\r\n");
    // Three kept files: the first run's, what it wrote after, the second run's.
    EXPECT_EQ(KeptFileCount(), 3);
    bool keptLater = false;
    WIN32_FIND_DATAA found{};
    win::UniqueFindHandle search(::FindFirstFileA((folder + "\\*.txt").c_str(), &found));
    ASSERT_TRUE(search);
    do keptLater = keptLater || testenv::ReadFile(folder + "\\" + found.cFileName) == "first\r\nsecond\r\n";
    while (::FindNextFileA(search.get(), &found));
    EXPECT_TRUE(keptLater);
}

}  // namespace
