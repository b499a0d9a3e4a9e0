// Operation runs whose texts leave the ANSI code page (code page 1252 here):
// a system whose folder is named in Cyrillic or in Japanese, whose program
// starts in that folder, writes its files there and is followed there, with
// its outcome, its messages and its history line intact; a message file
// written in the ANSI code page, whose umlauts show as they always did; a
// result file in UTF-8 that begins with a byte-order mark.
#include "OperationRunFixture.h"

#include "history/CRunHistory.h"
#include "history/KeptMessagesHeader.h"
#include "history/RunHistoryReader.h"
#include "utilities/ResultFileText.h"
#include "utilities/runs/COperationRun.h"

namespace {

using namespace operation_runs;

// One system's fixture data. `script` only labels the SCOPED_TRACE output, `name` is the system's
// folder name in UTF-8, and `message` is the line the program writes to its message file.
struct ForeignSystem {
    const char* script;
    const char* name;
    const char* message;
};
// The window test expects exactly two history lines and matches `runs[i]` against entry `i`.
// Adding, removing or reordering entries changes what it compares.
const ForeignSystem kForeignSystems[] = {
    // "моск-rk701", "Прошивка записана 🔥"
    {"Cyrillic", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA-rk701",
     "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0 "
     "\xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB0 \xF0\x9F\x94\xA5"},
    // "東京-rk702", "書き込み完了"
    {"Japanese", "\xE6\x9D\xB1\xE4\xBA\xAC-rk702", "\xE6\x9B\xB8\xE3\x81\x8D\xE8\xBE\xBC\xE3\x81\xBF\xE5\xAE\x8C\xE4\xBA\x86"},
};
// "FAILED: нет ответа"
const std::string kNoAnswer = "FAILED: \xD0\xBD\xD0\xB5\xD1\x82 \xD0\xBE\xD1\x82\xD0\xB2\xD0\xB5\xD1\x82\xD0\xB0";
// "Grüße aus München" in code page 1252, and in UTF-8.
const std::string kGreeting1252 = "Gr\xFC\xDF" "e aus M\xFCnchen";
// The message-file test writes `kGreeting1252` into the script and expects this UTF-8 form back,
// both in the pane and in the kept messages.
const std::string kGreeting = "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen";
// "Zeitüberschreitung" in UTF-8.
const std::string kTimeOutWord = "Zeit\xC3\xBC" "berschreitung";

// This must equal `request.systemDir` plus `"\\"` plus `request.directory` from RunWithEngine, so
// that the recorded working directory compares equal. For example, `"x"` gives
// `"C:\\oxa\\x\\version"`. TearDown removes the whole `"C:\\oxa"` tree.
std::string VersionDirOf(const std::string& system) { return "C:\\oxa\\" + system + "\\version"; }

// What the run engine tells whoever shows it, kept for the test.
class RecordingObserver : public IRunObserver {
public:
    // The look argument is dropped; only the status texts are kept, in order.
    void ShowRunStatus(const std::string& text, RunStatusLook) override { statuses.push_back(text); }
    void ShowRunOutcome(const std::string& outcome, const std::string& value) override
    {
        this->outcome = outcome;
        this->value = value;
    }
    void ReplaceRunMessages(const std::string& text) override { messages = text; }
    // `retract` is clamped to the text's size, so a retract longer than the text empties it
    // instead of underflowing. For example, `"abcd"` with retract 2 and text `"x"` gives `"abx"`,
    // and `"ab"` with retract 5 and text `"c"` gives `"c"`.
    void ChangeRunMessagesEnd(std::size_t retract, const std::string& text) override
    {
        messages.erase(messages.size() - std::min(retract, messages.size()));
        messages += text;
    }
    void TellAboutRun(const std::string& text, RunNoticeKind) override { notices.push_back(text); }
    // RunWithEngine's pump loop stops once this holds a record.
    void RunEnded(const RunRecord& record) override { ended = record; }

    std::vector<std::string> statuses;
    std::string outcome;
    std::string value;
    std::string messages;
    std::vector<std::string> notices;
    std::optional<RunRecord> ended;
};

// A message-only window that hands the run its worker's news and its
// time-out ticks, as the Utilities window and the runner do.
LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The user data holds the COperationRun pointer only while RunWithEngine's run is alive; it is
    // zero otherwise, so those messages fall through to DefWindowProcW.
    auto* run = reinterpret_cast<COperationRun*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (run != nullptr && message == WM_UTIL_SHOW_TEXT) {
        run->OnRunEvents();
        return 0;
    }
    // Only the operation's own timer id is handed to the run; any other timer goes to the default
    // procedure.
    if (run != nullptr && message == WM_TIMER && wParam == kOperationTimerId) {
        run->OnTimeOutTick();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeHostWindow()
{
    // The local static registers the class once per process. If that registration failed, every
    // later call returns nullptr without trying again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TarselForeignTextRunHost";
        return ::RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) return nullptr;
    // The `HWND_MESSAGE` parent makes a message-only window. It is never shown but still receives
    // posted messages and WM_TIMER.
    return ::CreateWindowExW(0, L"TarselForeignTextRunHost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

// The pane's text as the engineer sees it, line ends as CR LF, in UTF-8.
std::string PaneText(HWND dialog) { return ui::WithCrLf(ui::GetItemText(dialog, IDC_MESSAGES)); }

class ForeignTextRunTest : public OperationRunTest {
protected:
    void SetUp() override
    {
        OperationRunTest::SetUp();
        // The history folder is removed before each test, so Runs() sees only this test's runs.
        testenv::RemoveTree(folder);
    }
    void TearDown() override
    {
        OperationRunTest::TearDown();
        testenv::RemoveTree("C:\\oxa");
        testenv::RemoveTree(folder);
    }

    // The system's folder with Get Version's stand-in program and its script.
    static void PrepareSystem(const std::string& system, const std::string& script)
    {
        // An ASSERT failure here returns from PrepareSystem only, not from the calling test, which
        // carries on after the failure is recorded.
        const std::string directory = VersionDirOf(system);
        testenv::MakeDirectories(directory);
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_FAKE_OPERATION_PATH),
                                          directory + "\\getver.exe"));
        ASSERT_TRUE(testenv::WriteFile(directory + "\\getver.script", script));
    }
    std::map<std::string, std::string> RecordIn(const std::string& directory)
    {
        std::map<std::string, std::string> record =
            RecordValues(testenv::ReadFile(directory + "\\fake_operation_record.txt"));
        // A record without a pid adds nothing. Otherwise the pid is collected in `started`;
        // `std::stoul` throws if the value is not a number.
        if (!record["pid"].empty()) started.insert(static_cast<DWORD>(std::stoul(record["pid"])));
        return record;
    }
    // This rereads the whole history file on every call, which is why tests can poll it inside
    // WaitUntil.
    std::vector<RunRecord> Runs() const { return ReadRunHistory(testenv::ReadFile(history.FilePath())); }
    // Runs Get Version on `system` (its program `program`) through the run
    // engine alone, as the runner does, until the run has ended.
    void RunWithEngine(const std::string& system, const std::string& program, RecordingObserver& observer)
    {
        HWND host = MakeHostWindow();
        ASSERT_NE(host, nullptr);
        {
            // The run lives in an inner block and the user data is cleared before the block ends.
            // The run is therefore destroyed before the window, and no message dispatched after
            // that can reach a destroyed run.
            COperationRun run(programs, &history, observer);
            run.SetHostWindow(host);
            ::SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));
            OperationRequest request;
            request.system = system;
            request.systemDir = "C:\\oxa\\" + system;
            request.deviceType = "rk7";
            request.operationName = "Get Version";
            request.directory = "version";
            request.programName = program;
            const bool launched = run.Launch(request);
            // If the launch fails, the last notice the engine gave is printed as the reason.
            EXPECT_TRUE(launched) << (observer.notices.empty() ? "" : observer.notices.back());
            // The loop stops when the run has ended or 20 seconds have passed. When the launch
            // failed it never starts, and the test goes on to fail on its own expectations.
            const DWORD until = ::GetTickCount() + 20000;
            MSG message{};
            while (launched && !observer.ended && ::GetTickCount() < until) {
                // With no message waiting, MsgWaitForMultipleObjects sleeps for up to 50 ms or
                // until input arrives, instead of spinning on PeekMessageW.
                if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessageW(&message);
                } else {
                    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                }
            }
            ::SetWindowLongPtrW(host, GWLP_USERDATA, 0);
        }
        ::DestroyWindow(host);
    }
    // The program's lines of a run's kept messages (after the head).
    std::string KeptMessages(const RunRecord& run) const
    {
        const std::string content = testenv::ReadFile(folder + "\\" + run.messagesFile);
        const std::size_t separator = content.find(kKeptMessagesSeparator);
        // This skips the separator and the two characters after it. For example, `"head" +
        // separator + "\r\nline\r\n"` gives `"line\r\n"`. A file without the separator returns its
        // whole content behind `"(no head) "`, so the mismatch shows in the failure.
        return separator == std::string::npos ? "(no head) " + content : content.substr(separator + std::string(kKeptMessagesSeparator).size() + 2);
    }

    // Members are initialised in declaration order, so `folder` is ready when `history` is built
    // from it. Swapping these two lines would pass `history` an unbuilt string.
    const std::string folder = testenv::TestProgramDirectory() + "\\history";
    CRunHistory history{folder};
};

TEST_F(ForeignTextRunTest, TheEngineRunsAProgramInACyrillicOrJapaneseFolderAndBringsBackItsTexts)
{
    // Both systems run in one test with one history, so `runs.back()` is the run this iteration
    // just made.
    for (const ForeignSystem& system : kForeignSystems) {
        SCOPED_TRACE(system.script);
        const std::string directory = VersionDirOf(system.name);
        PrepareSystem(system.name, std::string("record\nmessage ") + system.message + "\nresult " + kNoAnswer + "\n");
        RecordingObserver observer;
        RunWithEngine(system.name, "getver.exe", observer);

        // Started in its folder, by its path, with its files followed there.
        std::map<std::string, std::string> record = RecordIn(directory);
        EXPECT_EQ(record["cwd"], directory);
        EXPECT_EQ(record["arg0"], directory + "\\getver.exe");
        EXPECT_EQ(record["arg1"], "no_msg");
        EXPECT_EQ(observer.outcome, kOperationErrorText);
        EXPECT_EQ(observer.value, kNoAnswer);
        // The observer's text has a space before each line; the kept messages below hold the same
        // line without it.
        EXPECT_EQ(observer.messages, std::string(" ") + system.message + "\r\n");
        ASSERT_TRUE(observer.ended.has_value());

        // The history line and the kept messages hold the same texts.
        const std::vector<RunRecord> runs = Runs();
        ASSERT_FALSE(runs.empty());
        const RunRecord& line = runs.back();
        EXPECT_EQ(line.system, system.name);
        EXPECT_EQ(line.workingDirectory, directory);
        EXPECT_EQ(line.program, directory + "\\getver.exe");
        EXPECT_EQ(line.outcome, kOutcomeError);
        EXPECT_EQ(line.detail, kNoAnswer);
        // The kept-messages file name contains the system's name.
        EXPECT_NE(line.messagesFile.find(system.name), std::string::npos) << line.messagesFile;
        EXPECT_EQ(KeptMessages(line), std::string(system.message) + "\r\n");
    }
}

TEST_F(ForeignTextRunTest, ABatchProgramInACyrillicFolderRunsThroughTheInterpreterThere)
{
    const ForeignSystem& system = kForeignSystems[0];
    const std::string directory = VersionDirOf(system.name);
    PrepareSystem(system.name, "record\nresult Success\n");
    // The batch file starts the stand-in program beside it, by the path the
    // interpreter gives it.
    ASSERT_TRUE(testenv::WriteFile(directory + "\\getver.bat", "@\"%~dp0getver.exe\" %1\r\n"));
    RecordingObserver observer;
    RunWithEngine(system.name, "getver.bat", observer);
    std::map<std::string, std::string> record = RecordIn(directory);
    EXPECT_EQ(record["cwd"], directory);
    EXPECT_EQ(record["arg1"], "no_msg");
    EXPECT_EQ(observer.outcome, kOperationCompletedText);
    ASSERT_TRUE(observer.ended.has_value());
    // The run is recorded under the batch file, not the program it starts.
    EXPECT_EQ(observer.ended->program, directory + "\\getver.bat");
}

TEST_F(ForeignTextRunTest, TheWindowRunsAnOperationOnACyrillicOrJapaneseSystemAndShowsItIntact)
{
    for (const ForeignSystem& system : kForeignSystems)
        PrepareSystem(system.name, std::string("record\nmessage ") + system.message + "\nresult " + kNoAnswer + "\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        for (const ForeignSystem& system : kForeignSystems) {
            SCOPED_TRACE(system.script);
            const std::string directory = VersionDirOf(system.name);
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_LIST, system.name))
                << "listed: " << ::testing::PrintToString(ui::ComboItems(hwnd, IDC_SYSTEM_LIST));
            // The selection change may not be seen at once, so this waits until the combo box
            // shows the chosen system before choosing the operation.
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_SYSTEM_LIST) == system.name; }));
            ChooseOperation(hwnd, IDC_GET_VERSION);
            Execute(hwnd);
            // For example, `"OPERATION ERROR ( FAILED: "` followed by the Cyrillic words and `"
            // )"`.
            const std::string status = std::string("OPERATION ERROR ( ") + kNoAnswer + " )";
            EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS) == status; }))
                << ui::GetItemText(hwnd, IDC_STATUS);
            // Each system's record lives in its own folder, so this reads the file the current run
            // wrote.
            EXPECT_EQ(RecordIn(directory)["cwd"], directory);
            const std::string pane = std::string(" ") + system.message + "\r\n";
            EXPECT_TRUE(ui::WaitUntil([&] { return PaneText(hwnd) == pane; })) << PaneText(hwnd);
        }
    });
    const std::vector<RunRecord> runs = Runs();
    // There is one line per system, in the order the loop ran them, which is the array's order.
    ASSERT_EQ(runs.size(), 2u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].system, kForeignSystems[i].name) << i;
        EXPECT_EQ(runs[i].workingDirectory, VersionDirOf(kForeignSystems[i].name)) << i;
        EXPECT_EQ(runs[i].detail, kNoAnswer) << i;
        EXPECT_EQ(KeptMessages(runs[i]), std::string(kForeignSystems[i].message) + "\r\n") << i;
    }
}

TEST_F(ForeignTextRunTest, AMessageFileInTheAnsiCodePageShowsAsItAlwaysDidAndIsKeptInUtf8)
{
    // The script's bytes are meant as code page 1252. Under another ANSI code page they would
    // convert to other characters, so the test is skipped there.
    if (::GetACP() != 1252) GTEST_SKIP() << "the test's message file is in code page 1252";
    WriteScript(kVersionDir + "\\getver.exe",
                "record\nmessage " + kGreeting1252 + "   \nmessage ASCII line\nmessage \xC4rger \x80 5\nresult Success\n");
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        Execute(hwnd);
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
        // "Ärger € 5" in UTF-8.
        const std::string pane = " " + kGreeting + "\r\n ASCII line\r\n \xC3\x84rger \xE2\x82\xAC 5\r\n";
        EXPECT_TRUE(ui::WaitUntil([&] { return PaneText(hwnd) == pane; })) << PaneText(hwnd);
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    // Kept messages have no leading space, keep the trailing blanks, and hold UTF-8 rather than
    // the file's code page 1252 bytes.
    EXPECT_EQ(KeptMessages(runs[0]), kGreeting + "   \r\nASCII line\r\n\xC3\x84rger \xE2\x82\xAC 5\r\n");
}

TEST_F(ForeignTextRunTest, AResultFileInUtf8WithAByteOrderMarkEndsTheRunWithItsValue)
{
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        // The script is written after the operation is chosen and before Execute, which starts the
        // program that follows it.
        WriteScript(kVersionDir + "\\getver.exe", "record\nbomresult Success\n");
        Execute(hwnd);
        EXPECT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED")) << ui::GetItemText(hwnd, IDC_STATUS);
        // The test waits for the first history line before the second Execute, so the two runs
        // cannot overlap and their order in the history is fixed.
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 1; }));

        // This is the same result command as the first run, now with a value outside ASCII.
        WriteScript(kVersionDir + "\\getver.exe", "record\nbomresult FAILED: " + kTimeOutWord + "\n");
        Execute(hwnd);
        const std::string status = "OPERATION ERROR ( FAILED: " + kTimeOutWord + " )";
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_STATUS) == status; }))
            << ui::GetItemText(hwnd, IDC_STATUS);
        ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == 2; }));
    });
    const std::vector<RunRecord> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].outcome, kOutcomeCompleted);
    EXPECT_EQ(runs[1].outcome, kOutcomeError);
    // The value is kept whole, with the UTF-8 word unchanged.
    EXPECT_EQ(runs[1].detail, "FAILED: " + kTimeOutWord);
}

}  // namespace
