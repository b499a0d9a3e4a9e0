// The message pane of a run: it shows the whole message file read so far
// while only what was added travels, a rewritten file shows its new text, a
// long log is never cut short, and a fast writer never floods the window.
#include "OperationRunFixture.h"

#include "utilities/CMessagePaneText.h"
#include "utilities/CRunEventQueue.h"

namespace {

using namespace operation_runs;

// Appends to the message file as an operation program does.
void AppendMessages(const std::string& text)
{
    win::UniqueHandleKernel file(::CreateFileA((kVersionDir + "\\oxaconfig_msg.txt").c_str(), FILE_APPEND_DATA,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

TEST_F(OperationRunTest, PaneFollowsAFileThatGrowsInStepsAndIsThenRewrittenLonger)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        const auto paneShows = [&](const std::string& text) {
            return ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_MESSAGES) == text; }, 5000);
        };
        // Cut within a line, between CR and LF, and with trailing blanks.
        AppendMessages("\r\nfirst line   \r\nsecond li");
        ASSERT_TRUE(paneShows("\r\n first line\r\n second li\r\n")) << ui::GetItemText(hwnd, IDC_MESSAGES);
        AppendMessages("ne\r");
        // A return at the very end is white space: dropped like the blanks.
        ASSERT_TRUE(paneShows("\r\n first line\r\n second line\r\n")) << ui::GetItemText(hwnd, IDC_MESSAGES);
        AppendMessages("\n\r\n   \r\nthird\r\n");
        ASSERT_TRUE(paneShows("\r\n first line\r\n second line\r\n third\r\n")) << ui::GetItemText(hwnd, IDC_MESSAGES);

        // Made anew with other, longer text: the pane shows only the new text.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_msg.txt",
                           "a new log that is longer than the one before it\r\nwith two lines\r\n");
        ASSERT_TRUE(paneShows(" a new log that is longer than the one before it\r\n with two lines\r\n"))
            << ui::GetItemText(hwnd, IDC_MESSAGES);
        AppendMessages("and one more\r\n");
        EXPECT_TRUE(paneShows(" a new log that is longer than the one before it\r\n with two lines\r\n and one more\r\n"))
            << ui::GetItemText(hwnd, IDC_MESSAGES);
    });
}

TEST_F(OperationRunTest, AtTheOutcomeThePaneHoldsExactlyTheFinalMessageFile)
{
    // The program changes its message file just before its result, each
    // time in a way that a reader of what was added only would miss.
    struct Case {
        const char* name;
        const char* lastChange;
    };
    const Case cases[] = {
        {"rewritten shorter", "rewrite FAILED: bad checksum\n"},
        {"replaced by a new, smaller file", "replace new file\n"},
        {"emptied", "empty\n"},
        {"rewritten with the same size", "rewrite first line is now other\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteScript(kVersionDir + "\\getver.exe", std::string("record\nmessage first line is here\n"
                                                              "message second line\nwait go\n") +
                                                      test.lastChange + "result Error\n");
        ::DeleteFileA((kVersionDir + "\\go").c_str());
        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            ASSERT_TRUE(ui::WaitUntil([&] {
                return ui::GetItemText(hwnd, IDC_MESSAGES) == " first line is here\r\n second line\r\n";
            }));
            Cue(kVersionDir, "go");
            ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( Error )"));
            CMessagePaneText formatted;
            const std::string expected =
                formatted.Add(testenv::ReadFile(kVersionDir + "\\oxaconfig_msg.txt")).append;
            EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_MESSAGES) == expected; }, 3000))
                << "pane: " << ui::GetItemText(hwnd, IDC_MESSAGES) << "\nfile as the pane shows it: " << expected;
            ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        });
    }
}

TEST_F(OperationRunTest, ATwoMegabyteLogEndsWithItsLastLineInThePane)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        std::string expected;
        for (int block = 0; block < 20; ++block) {
            std::string text;
            for (int line = 0; line < 1000; ++line) {
                const std::string number = std::to_string(block * 1000 + line);
                text += "burn step " + number + std::string(88 - number.size(), '.') + "\r\n";
            }
            AppendMessages(text);
        }
        Cue(kVersionDir, "go");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED", 30000));
        // The pane takes a long text in pieces: it may still be catching up.
        const std::string last = " burn step 19999" + std::string(83, '.') + "\r\n";
        std::string pane;
        ui::WaitUntil([&] {
            pane = ui::GetItemText(hwnd, IDC_MESSAGES);
            return pane.size() >= last.size() && pane.compare(pane.size() - last.size(), last.size(), last) == 0;
        }, 60000);
        EXPECT_GT(pane.size(), 2000000u);
        ASSERT_GE(pane.size(), last.size());
        EXPECT_EQ(pane.substr(pane.size() - last.size()), last);
        EXPECT_EQ(pane.substr(0, 17), " burn step 0.....");
    });
}

TEST_F(OperationRunTest, TheWindowTakesTheKeyboardWhileThePaneLaysOutALongLog)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nresult Success\n");
    TestUtilitiesDlg dialog(programs);
    bool closedEarly = false;
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        std::string log;
        for (int line = 0; line < 30000; ++line) log += "burn step " + std::to_string(line) + std::string(80, '.') + "\r\n";
        AppendMessages(log);
        Cue(kVersionDir, "go");
        ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED", 30000));
        HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
        const auto paneLength = [&] { return static_cast<std::size_t>(::SendMessageA(pane, WM_GETTEXTLENGTH, 0, 0)); };
        ASSERT_TRUE(ui::WaitUntil([&] { return paneLength() > 0; }));
        // Escape from the keyboard, with the window idle, closes it: it must
        // not wait until the pane has the whole log.
        ::SetForegroundWindow(hwnd);
        INPUT keys[2]{};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(2, keys, sizeof(INPUT)), 2u);
        std::size_t shown = 0;
        ASSERT_TRUE(ui::WaitUntil([&] {
            if (!::IsWindow(hwnd)) return true;
            shown = paneLength();
            return false;
        }, 120000));
        closedEarly = shown < log.size();
    });
    EXPECT_TRUE(closedEarly) << "the window closed only once the pane had the whole log";
}

TEST(RunEventQueue, AtMostOneMessageWaitsAndChangesToThePaneAreJoined)
{
    HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const auto queued = [&] {
        int count = 0;
        MSG msg{};
        while (::PeekMessageA(&msg, window, WM_UTIL_SHOW_TEXT, WM_UTIL_SHOW_TEXT, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, 7u);
            ++count;
        }
        return count;
    };
    const auto event = [](RunEventKind kind, std::string text, std::size_t retract = 0) {
        RunEvent e;
        e.run = 7;
        e.kind = kind;
        e.text = std::move(text);
        e.retract = retract;
        return e;
    };
    CRunEventQueue queue;
    queue.Push(window, event(RunEventKind::MessagesReplaced, " one\r\n two"));
    queue.Push(window, event(RunEventKind::MessagesAppended, "o\r\n three\r\n", 0));
    queue.Push(window, event(RunEventKind::MessagesAppended, " four\r\n", 2));
    EXPECT_EQ(queued(), 1);
    std::vector<RunEvent> events = queue.TakeAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, RunEventKind::MessagesReplaced);
    EXPECT_EQ(events[0].text, " one\r\n twoo\r\n three four\r\n");

    // Changes that take back more than the waiting text reach into the pane.
    queue.Push(window, event(RunEventKind::MessagesAppended, "ab", 3));
    queue.Push(window, event(RunEventKind::MessagesAppended, "c", 4));
    queue.Push(window, event(RunEventKind::ProgressReport, " OPERATION IN PROGRESS ( x )"));
    queue.Push(window, event(RunEventKind::MessagesAppended, "d", 0));
    EXPECT_EQ(queued(), 1);
    events = queue.TakeAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].retract, 5u);
    EXPECT_EQ(events[0].text, "c");
    EXPECT_EQ(events[1].kind, RunEventKind::ProgressReport);
    EXPECT_EQ(events[2].text, "d");

    // A window that is gone: the post fails and nothing is kept.
    ::DestroyWindow(window);
    queue.Push(window, event(RunEventKind::MessagesAppended, "lost"));
    EXPECT_TRUE(queue.TakeAll().empty());
}

}  // namespace
