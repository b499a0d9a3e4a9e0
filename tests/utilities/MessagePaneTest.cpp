// The message pane of a run: it shows the whole message file read so far
// while only what was added travels, a rewritten file shows its new text, a
// long log is never cut short, a fast writer never floods the window, the
// view and the selection stay where the engineer put them while the log
// grows, and its menu copies what is selected.
#include "OperationRunFixture.h"

#include "utilities/CMessagePaneText.h"
#include "utilities/CRunEventQueue.h"
#include "utilities/ResultFileText.h"
#include "window/TextConversion.h"

#include <richedit.h>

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

// Lines `first` to `last` of a log, each "log line <n>" and, when `words`,
// words that make it about 110 bytes long (wrapped in two rows by the pane).
std::string LogLines(int first, int last, bool words = false)
{
    std::string text;
    for (int line = first; line <= last; ++line) {
        text += "log line " + std::to_string(line);
        if (words) text += ": sector written, verified against its checksum, and the next one is on its way now";
        text += "\r\n";
    }
    return text;
}

// Waits until the pane's text ends with line `number` of LogLines.
bool PaneEndsWithLine(HWND dialog, int number)
{
    const std::string last = " log line " + std::to_string(number);
    return ui::WaitUntil([&] {
        const std::string pane = ui::GetItemTextCrLf(dialog, IDC_MESSAGES);
        const std::size_t start = pane.rfind("\r\n", pane.size() >= 2 ? pane.size() - 3 : 0);
        const std::string lastLine = pane.substr(start == std::string::npos ? 0 : start + 2);
        return lastLine.compare(0, last.size(), last) == 0 &&
               (lastLine.size() == last.size() + 2 || lastLine[last.size()] == ':');
    }, 20000);
}

// The pane's text as the engineer sees it (UTF-8, line ends as CR LF).
std::string PaneText(HWND dialog) { return ui::WithCrLf(ui::GetItemText(dialog, IDC_MESSAGES)); }

// The pane's text for a message file's bytes.
std::string Formatted(const std::string& file) { return MessageTextFromFile(file, Utf8FromAnsi); }

int FirstVisibleLine(HWND pane) { return static_cast<int>(::SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0)); }

// Whether the newest text of the pane is in view: the start of its last
// row of text (the row before the empty one after the last line end) lies
// within the pane.
bool ShowsNewestLine(HWND pane)
{
    const LRESULT rows = ::SendMessageA(pane, EM_GETLINECOUNT, 0, 0);
    if (rows < 2) return true;
    const LRESULT start = ::SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(rows - 2), 0);
    POINTL at{-1, -1};
    ::SendMessageA(pane, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), start);
    RECT client{};
    ::GetClientRect(pane, &client);
    return at.y >= 0 && at.y < client.bottom;
}

struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection& other) const { return start == other.start && end == other.end; }
};

Selection SelectionOf(HWND pane)
{
    Selection selection;
    ::SendMessageA(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                   reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

// Selects the rows `first` to `last` of the pane, as the engineer does with the mouse.
Selection SelectRows(HWND pane, int first, int last)
{
    const LRESULT start = ::SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(first), 0);
    const LRESULT end = ::SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(last + 1), 0);
    ::SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(start), end);
    return SelectionOf(pane);
}

// The selected text with CR LF line ends. (The pane is a window of UTF-16
// text: it answers in UTF-16, however it is asked.)
std::string SelectedText(HWND pane)
{
    const Selection selection = SelectionOf(pane);
    std::wstring wide(selection.end - selection.start + 1, L'\0');
    const LRESULT length = ::SendMessageW(pane, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::string text(wide.size() * 2, '\0');
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                            static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    return ui::WithCrLf(text);
}

TEST_F(OperationRunTest, PaneFollowsAFileThatGrowsInStepsAndIsThenRewrittenLonger)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        const auto paneShows = [&](const std::string& text) {
            return ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == text; }, 5000);
        };
        // Cut within a line, between CR and LF, and with trailing blanks.
        AppendMessages("\r\nfirst line   \r\nsecond li");
        ASSERT_TRUE(paneShows("\r\n first line\r\n second li\r\n")) << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        AppendMessages("ne\r");
        // A return at the very end is white space: dropped like the blanks.
        ASSERT_TRUE(paneShows("\r\n first line\r\n second line\r\n")) << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        AppendMessages("\n\r\n   \r\nthird\r\n");
        ASSERT_TRUE(paneShows("\r\n first line\r\n second line\r\n third\r\n")) << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);

        // Made anew with other, longer text: the pane shows only the new text.
        testenv::WriteFile(kVersionDir + "\\oxaconfig_msg.txt",
                           "a new log that is longer than the one before it\r\nwith two lines\r\n");
        ASSERT_TRUE(paneShows(" a new log that is longer than the one before it\r\n with two lines\r\n"))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        AppendMessages("and one more\r\n");
        EXPECT_TRUE(paneShows(" a new log that is longer than the one before it\r\n with two lines\r\n and one more\r\n"))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
    });
}

TEST_F(OperationRunTest, AtTheOutcomeThePaneHoldsExactlyTheFinalMessageFile)
{
    // The program changes its message file just before its result, each
    // time in a way that a reader of what was added only would miss; in
    // ASCII, in Cyrillic, with emoji (two UTF-16 units each, as the pane
    // counts them) and in code page 1252.
    const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0";  // "Прошивка"
    const std::string error = "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0";  // "Ошибка"
    const std::string fire = "\xF0\x9F\x94\xA5";
    struct Case {
        const char* name;
        std::vector<std::string> firstLines;
        std::string lastChange;
    };
    const std::vector<std::string> ascii = {"first line is here", "second line"};
    const Case cases[] = {
        {"rewritten shorter", ascii, "rewrite FAILED: bad checksum\n"},
        {"replaced by a new, smaller file", ascii, "replace new file\n"},
        {"emptied", ascii, "empty\n"},
        {"rewritten with the same size", ascii, "rewrite first line is now other\n"},
        {"Cyrillic, rewritten shorter", {cyrillic + "   ", error + " 42"}, "rewrite " + error + "\n"},
        {"emoji, replaced by a smaller file", {fire + " " + cyrillic + " " + fire, "second " + fire}, "replace " + fire + "\n"},
        {"emoji, rewritten with the same size", {fire + fire, "x"}, "rewrite " + fire + "abcdefg\n"},
        {"code page 1252, rewritten shorter", {"Gr\xFC\xDF" "e aus M\xFCnchen", "\xC4rger \x80"}, "rewrite M\xFCnchen\n"},
        {"code page 1252 and Cyrillic, grown", {"M\xFCnchen", cyrillic}, "message " + error + "\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string script = "record\n";
        std::string firstFile;
        for (const std::string& line : test.firstLines) {
            script += "message " + line + "\n";
            firstFile += line + "\r\n";
        }
        WriteScript(kVersionDir + "\\getver.exe", script + "wait go\n" + test.lastChange + "result Error\n");
        ::DeleteFileA((kVersionDir + "\\go").c_str());
        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            ASSERT_TRUE(ui::WaitUntil([&] { return PaneText(hwnd) == Formatted(firstFile); }))
                << "pane: " << PaneText(hwnd) << "\nexpected: " << Formatted(firstFile);
            Cue(kVersionDir, "go");
            ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION ERROR ( Error )"));
            const std::string expected = Formatted(testenv::ReadFile(kVersionDir + "\\oxaconfig_msg.txt"));
            EXPECT_TRUE(ui::WaitUntil([&] { return PaneText(hwnd) == expected; }, 3000))
                << "pane: " << PaneText(hwnd) << "\nfile as the pane shows it: " << expected;
            ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        });
        // A case that failed half-way leaves no program behind for the next.
        Cue(kVersionDir, "go");
        for (DWORD pid : started) EndProcess(pid);
        started.clear();
    }
}

TEST_F(OperationRunTest, ThePaneFollowsAGrowingFileBeyondAsciiWhereverItsWritesCutIt)
{
    // Each step is appended as the program's next write; the pane shows the
    // file so far after each, the end of its last line taken back and
    // shown again as the line grows (counted as the pane counts characters).
    const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // "Привет"
    const std::string fire = "\xF0\x9F\x94\xA5";
    struct Case {
        const char* name;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"Cyrillic, with a mark, cut inside a line, inside a character and between CR and LF",
         {"\xEF\xBB\xBF" + cyrillic.substr(0, 5), cyrillic.substr(5) + "   \r", "\n" + cyrillic + " 2\r\n\r\n  ",
          "\r\n" + cyrillic + " 3", "\r\n"}},
        {"emoji", {fire + " one", " " + fire.substr(0, 2), fire.substr(2) + fire + "\r\n", fire + "\r\n\r\n"}},
        {"code page 1252", {"Gr\xFC", "\xDF" "e aus M\xFCn", "chen  \r\n\xC4rger", " \x80\r\n"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nresult Success\n");
        ::DeleteFileA((kVersionDir + "\\go").c_str());
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            std::string file;
            for (const std::string& write : test.writes) {
                AppendMessages(write);
                file += write;
                ASSERT_TRUE(ui::WaitUntil([&] { return PaneText(hwnd) == Formatted(file); }, 5000))
                    << "after " << ::testing::PrintToString(file) << "\npane: " << ::testing::PrintToString(PaneText(hwnd))
                    << "\nexpected: " << ::testing::PrintToString(Formatted(file));
            }
            Cue(kVersionDir, "go");
            ASSERT_TRUE(StatusBecomes(hwnd, "OPERATION COMPLETED"));
            EXPECT_EQ(PaneText(hwnd), Formatted(file));
            ui::ClickItem(hwnd, IDC_UTILITIES_DONE);
        });
        Cue(kVersionDir, "go");
        for (DWORD pid : started) EndProcess(pid);
        started.clear();
        ::DeleteFileA((kVersionDir + "\\oxaconfig_msg.txt").c_str());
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
            pane = ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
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

TEST_F(OperationRunTest, ScrolledUpThePaneKeepsItsPlaceWhileTheLogGrowsAndFollowsItAgainAtTheBottom)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
        // Blocks of 300 wrapped lines: more than the pane takes at a time.
        AppendMessages(LogLines(1, 300, true));
        ASSERT_TRUE(PaneEndsWithLine(hwnd, 300));
        EXPECT_TRUE(ShowsNewestLine(pane));

        // The engineer scrolls back to read an earlier line.
        ::SendMessageA(pane, WM_VSCROLL, SB_TOP, 0);
        ::SendMessageA(pane, EM_LINESCROLL, 0, 40);
        const int first = FirstVisibleLine(pane);
        ASSERT_GT(first, 0);
        for (int block = 1; block <= 3; ++block) {
            AppendMessages(LogLines(300 * block + 1, 300 * (block + 1), true));
            ASSERT_TRUE(PaneEndsWithLine(hwnd, 300 * (block + 1))) << block;
            EXPECT_EQ(FirstVisibleLine(pane), first) << block;
            EXPECT_FALSE(ShowsNewestLine(pane)) << block;
        }

        // Back at the bottom, a page at a time on the scroll bar, the pane
        // follows the log again.
        for (int page = 0; page < 1000 && !ShowsNewestLine(pane); ++page)
            ::SendMessageA(pane, WM_VSCROLL, SB_PAGEDOWN, 0);
        ::SendMessageA(pane, WM_VSCROLL, SB_PAGEDOWN, 0);
        AppendMessages(LogLines(1201, 1500, true));
        ASSERT_TRUE(PaneEndsWithLine(hwnd, 1500));
        EXPECT_TRUE(ShowsNewestLine(pane));
        EXPECT_GT(FirstVisibleLine(pane), first);
    });
}

TEST_F(OperationRunTest, TheEngineersSelectionSurvivesTheLogGrowing)
{
    // Lines selected where the engineer sees them: the last ones, with the
    // view at the bottom (it follows the log), or the first ones, scrolled
    // up to them (it stays).
    struct Case {
        const char* name;
        bool atBottom;
        int firstRow;
    };
    for (const Case& test : {Case{"view at the bottom", true, 95}, Case{"view scrolled up", false, 2}}) {
        SCOPED_TRACE(test.name);
        WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
        ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
        TestUtilitiesDlg dialog(programs);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ASSERT_TRUE(LaunchGetVersion(hwnd));
            HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
            AppendMessages(LogLines(1, 100));
            ASSERT_TRUE(PaneEndsWithLine(hwnd, 100));
            if (!test.atBottom) ::SendMessageA(pane, WM_VSCROLL, SB_TOP, 0);
            const int first = FirstVisibleLine(pane);
            const Selection selected = SelectRows(pane, test.firstRow, test.firstRow + 2);
            std::string lines;
            for (int row = test.firstRow; row <= test.firstRow + 2; ++row)
                lines += " log line " + std::to_string(row + 1) + "\r\n";
            ASSERT_EQ(SelectedText(pane), lines);

            AppendMessages(LogLines(101, 3000));
            ASSERT_TRUE(PaneEndsWithLine(hwnd, 3000));
            EXPECT_TRUE(SelectionOf(pane) == selected);
            EXPECT_EQ(SelectedText(pane), lines);
            if (test.atBottom)
                EXPECT_TRUE(ShowsNewestLine(pane));
            else
                EXPECT_EQ(FirstVisibleLine(pane), first);
        });
        for (DWORD pid : started) EndProcess(pid);
        started.clear();
    }
}

TEST_F(OperationRunTest, ThePanesMenuCopiesTheSelectedLinesAndSelectsAll)
{
    WriteScript(kVersionDir + "\\getver.exe", "record\nhang\n");
    TestUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_TRUE(LaunchGetVersion(hwnd));
        HWND pane = ::GetDlgItem(hwnd, IDC_MESSAGES);
        AppendMessages("first\r\nsecond\r\nthird\r\nfourth\r\n");
        const std::string all = " first\r\n second\r\n third\r\n fourth\r\n";
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetItemTextCrLf(hwnd, IDC_MESSAGES) == all; }))
            << ui::GetItemTextCrLf(hwnd, IDC_MESSAGES);
        // What a right-click on the selection (on the first line when
        // nothing is selected) brings the pane. (Mouse input made up by the
        // test does not always reach the window under Wine.)
        const auto openMenu = [&] {
            POINTL at{};
            ::SendMessageA(pane, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), SelectionOf(pane).start);
            POINT screen{at.x + 3, at.y + 4};
            ::ClientToScreen(pane, &screen);
            ::PostMessageA(pane, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane), MAKELPARAM(screen.x, screen.y));
            return ui::WaitForPopupMenu();
        };
        const auto texts = [](const ui::PopupMenuInfo& menu) {
            std::vector<std::string> items;
            for (const auto& item : menu.items) items.push_back(item.text);
            return items;
        };
        const std::vector<std::string> expectedItems{"&Copy", "Select &All"};

        // Nothing selected: nothing to copy.
        ::SendMessageA(pane, EM_SETSEL, 0, 0);
        ui::PopupMenuInfo menu = openMenu();
        ASSERT_NE(menu.hwnd, nullptr);
        ASSERT_EQ(texts(menu), expectedItems);
        EXPECT_FALSE(menu.items[0].enabled);
        EXPECT_TRUE(menu.items[1].enabled);
        ui::PressKey(menu.hwnd, VK_ESCAPE);
        ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(menu.hwnd) || !::IsWindowVisible(menu.hwnd); }));

        // Lines two and three selected: Copy puts them on the clipboard.
        SelectRows(pane, 1, 2);
        ASSERT_TRUE(ui::EmptyTheClipboard());
        menu = openMenu();
        ASSERT_EQ(texts(menu), expectedItems);
        EXPECT_TRUE(menu.items[0].enabled);
        ASSERT_TRUE(ui::ChoosePopupMenuItem(menu, 0));
        EXPECT_TRUE(ui::WaitUntil([] { return ui::WithCrLf(ui::ClipboardText()) == " second\r\n third\r\n"; }, 5000))
            << ui::ClipboardText();

        // Select All, then Copy: the whole text.
        menu = openMenu();
        ASSERT_EQ(texts(menu), expectedItems);
        ASSERT_TRUE(ui::ChoosePopupMenuItem(menu, 1));
        EXPECT_EQ(SelectedText(pane), all);
        menu = openMenu();
        ASSERT_EQ(texts(menu), expectedItems);
        ASSERT_TRUE(ui::ChoosePopupMenuItem(menu, 0));
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::WithCrLf(ui::ClipboardText()) == all; }, 5000))
            << ui::ClipboardText();
    });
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
