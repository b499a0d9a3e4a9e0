// The history window from its real template, on a history file written for
// the test: the rows newest first and their colours, the filter by system,
// Enter and a double-click on a run, names of kept messages that are not
// files of the folder, Open Folder, a missing file, the keyboard; and the
// main window's system-menu item that opens it.
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "history/CRunHistory.h"
#include "history/CRunHistoryDlg.h"
#include "history/HistoryFileNames.h"
#include "window/TextConversion.h"
#include "resources/resource.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The title of the history dialog. It is used to check the caption and to find the dialog after
// the main window's menu opens it.
const char* const kCaption = "Halvern Run History";

// Builds one CSV record line with ended equal to started and the seconds given on their own. The
// Duration column therefore comes from seconds, not from the two times: for example, 754 shows as
// 12:34.
std::string Line(const char* started, const char* kind, const char* system, const char* operation,
                 const char* version, const char* outcome, const char* detail, long long seconds,
                 const char* messages) {
    RunRecord run;
    run.started = *ParseIsoTime(started);
    run.ended = run.started;
    run.seconds = seconds;
    run.computer = "SERVICE-PC";
    run.user = "engineer";
    run.kind = kind;
    run.system = system;
    run.operation = operation;
    run.version = version;
    run.outcome = outcome;
    run.detail = detail;
    run.messagesFile = messages;
    return RunRecordLine(run);
}

// SetUp writes both of these files into the history folder, so opening them can succeed. The other
// messages name in SetUp has no file.
const char* const kGetVersionMessages = "20260501-100000-rova-rk701-Get Version.txt";
const char* const kBurnMessages = "20260501-090000-kqed-mx01-Burn Software.txt";

// What the window asked to open, in order; answers with `failure`.
struct OpenRecorder {
    // Returns the callable that the dialog calls in place of really opening a path. It records the
    // path and returns failure. By the tests below, an empty failure is taken as success, and a
    // non-empty one is shown to the user as the reason.
    CRunHistoryDlg::Opener Opener() {
        return [this](const std::string& path) {
            // The mutex guards paths between the dialog's calls and the test's reads, which
            // WaitForCount repeats while it polls.
            std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(path);
            return failure;
        };
    }
    // Returns a copy taken under the lock, so callers can look at it without holding the mutex.
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex);
        return paths;
    }
    // Polls until at least count paths have been recorded. It returns false if ui::WaitUntil gives
    // up first.
    bool WaitForCount(size_t count) {
        return ui::WaitUntil([&] { return Paths().size() >= count; });
    }
    std::mutex mutex;
    std::vector<std::string> paths;
    // The answer the opener returns. It starts empty, and one test sets it later to make the next
    // opening fail.
    std::string failure;
};

HWND List(HWND dialog) { return ::GetDlgItem(dialog, IDC_HISTORY_LIST); }

// The list has LVS_OWNERDATA, so this count is the number of rows the dialog reports, not the
// number of inserted items.
int RowCount(HWND dialog) { return static_cast<int>(::SendMessageW(List(dialog), LVM_GETITEMCOUNT, 0, 0)); }

int SelectedRow(HWND dialog) {
    // A start index of -1 begins the search before the first item, so this returns the first
    // selected row, or -1 when none is selected.
    return static_cast<int>(::SendMessageW(List(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The text the list shows in a cell, in UTF-8.
std::string CellText(HWND dialog, int row, int column) {
    // Holds up to 256 wide characters, and a longer cell text is cut to fit. Every cell compared
    // here is shorter.
    wchar_t buffer[256] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 256;
    ::SendMessageW(List(dialog), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The text is converted back to UTF-8 so it can be compared with the same strings the records
    // were built from.
    return Utf8FromWide(buffer);
}

std::vector<std::string> Column(HWND dialog, int column) {
    std::vector<std::string> texts;
    // Reads every row of one column from top to bottom. RowCount is asked again on each turn of
    // the loop.
    for (int row = 0; row < RowCount(dialog); ++row) texts.push_back(CellText(dialog, row, column));
    return texts;
}

// Pixels of exactly `color` in a row of the list as it is drawn on screen.
int PixelsOfColorInRow(HWND dialog, int row, COLORREF color) {
    // Forces a synchronous repaint first, so what is copied from the screen is the current
    // drawing. The row must be visible on screen for its pixels to be counted.
    HWND list = List(dialog);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // LVM_GETITEMRECT reads which rectangle to return from the left field, so LVIR_BOUNDS there
    // asks for the whole row.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    HDC screen = ::GetDC(list);
    HDC memory = ::CreateCompatibleDC(screen);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (::GetPixel(memory, x, y) == color) ++count;
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(list, screen);
    return count;
}

// Each test gets its own scratch program directory, the history folder derived from it and a fresh
// recorder. SetUp fills the folder with four complete runs written out of start order, a torn last
// line and the kept-messages files of two of those runs.
class RunHistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::CreateDirectoryA(folder.c_str(), nullptr);
        // The record lines are written in an order different from their start times, so the
        // window's newest-first order is really tested. The fragment at the end has no line end
        // and is counted as the one damaged line.
        testenv::WriteFile(
            folder + "\\runs.csv",
            RunHistoryHeaderLine() +
                Line("2026-05-01T09:00:00+02:00", kRunKindOperation, "kqed-mx01", "Burn Software", "mxsw4.2.1",
                     kOutcomeCompleted, "", 754, kBurnMessages) +
                Line("2026-05-01T10:00:00+02:00", kRunKindOperation, "rova-rk701", "Get Version", "",
                     kOutcomeError, "3", 12, kGetVersionMessages) +
                Line("2026-05-02T08:15:00+02:00", kRunKindUpdate, "rova-rk701", "rk7-UPGRADE.bat", "",
                     kOutcomeSucceeded, "", 3725, "") +
                // Kept messages that have since been deleted.
                Line("2026-05-01T11:30:00+02:00", kRunKindOperation, "kbzt-lx01", "Tieline Display", "",
                     kOutcomeLeftRunning, "", 65, "20260501-113000-kbzt-lx01-Tieline Display.txt") +
                // A line torn by a crash.
                "2026-05-03T08:00:00+02:00,2026-05-03T08:00:");
        // Only these two messages files exist. The Tieline Display run names a file that is
        // absent, and the update names none.
        testenv::WriteFile(folder + "\\" + kGetVersionMessages, "Version 4.2\r\n");
        testenv::WriteFile(folder + "\\" + kBurnMessages, "Burned\r\n");
    }

    // Members are initialised in the order they are declared, so program must come before folder,
    // which is built from program.path().
    testenv::ScratchDirectory program{"history-window"};
    const std::string folder = HistoryFolderOf(program.path());
    OpenRecorder opened;
};

}  // namespace

TEST_F(RunHistoryWindowTest, LooksLikeTheOtherWindowsAndIsUsableByKeyboard) {
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    const INT_PTR result = ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), kCaption);
        const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE);
        // All three style bits are masked out and compared together, so a missing one fails the
        // check.
        EXPECT_EQ(style & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU), DS_MODALFRAME | WS_CAPTION | WS_SYSMENU);
        EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0);
        // The dialog font of the program's windows.
        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "System");

        const LONG_PTR listStyle = ::GetWindowLongPtrA(List(hwnd), GWL_STYLE);
        // LVS_OWNERDATA makes the list virtual: the dialog supplies the text of each cell when the
        // list asks for it.
        EXPECT_TRUE(listStyle & LVS_OWNERDATA);
        EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
        std::vector<std::string> titles;
        // Reads the title of each of kColumnCount columns by index, in display order.
        for (int column = 0; column < CRunHistoryTable::kColumnCount; ++column) {
            wchar_t title[64] = L"";
            LVCOLUMNW columnInfo{};
            columnInfo.mask = LVCF_TEXT;
            columnInfo.pszText = title;
            columnInfo.cchTextMax = 64;
            ::SendMessageW(List(hwnd), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&columnInfo));
            titles.push_back(Utf8FromWide(title));
        }
        EXPECT_EQ(titles,
                  (std::vector<std::string>{"Started", "Kind", "System", "Operation", "Version", "Outcome",
                                            "Duration"}));
        // The details of the selected run: read-only, reached by Tab.
        const LONG_PTR detailsStyle = ::GetWindowLongPtrA(::GetDlgItem(hwnd, IDC_HISTORY_DETAILS), GWL_STYLE);
        // The details box must be multi-line, read-only, reachable by Tab and scrollable, all four
        // together.
        EXPECT_EQ(detailsStyle & (ES_MULTILINE | ES_READONLY | WS_TABSTOP | WS_VSCROLL),
                  ES_MULTILINE | ES_READONLY | WS_TABSTOP | WS_VSCROLL);

        EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_OPEN_FOLDER), "Open &Folder");
        EXPECT_EQ(ui::GetItemText(hwnd, IDCANCEL), "&Done");
        // The runs have the first focus, with the newest selected; Tab goes
        // round the filter, the runs, the details and the two buttons.
        EXPECT_EQ(ui::FocusedItem(hwnd), List(hwnd));
        // Row 0 is the newest run, selected when the window opens.
        EXPECT_EQ(SelectedRow(hwnd), 0);
        HWND order[] = {::GetDlgItem(hwnd, IDC_HISTORY_FILTER), List(hwnd), ::GetDlgItem(hwnd, IDC_HISTORY_DETAILS),
                        ::GetDlgItem(hwnd, IDC_HISTORY_OPEN_FOLDER), ::GetDlgItem(hwnd, IDCANCEL)};
        // (i + 1) % 5 wraps from the last button back to the filter, so the check also proves that
        // the tab order is a closed ring of these five controls.
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(::GetNextDlgTabItem(hwnd, order[i], FALSE), order[(i + 1) % 5]) << i;

        // Alt+S reaches the filter, Alt+R the runs, Alt+A the details.
        ::PostMessageA(List(hwnd), WM_SYSCHAR, 's', 1 << 29);
        // Bit 29 of lParam marks the Alt key as held down, so WM_SYSCHAR acts as an Alt mnemonic.
        // The message is posted, not sent, so the focus moves later, which is why the test waits.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == order[0]; }));
        ::PostMessageA(order[0], WM_SYSCHAR, 'a', 1 << 29);
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == order[2]; }));
        ::PostMessageA(order[2], WM_SYSCHAR, 'r', 1 << 29);
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == List(hwnd); }));

        // Escape closes the window.
        ui::PressKey(List(hwnd), VK_ESCAPE);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }));
    });
    // RunModal returns the code the dialog ended with; Escape ends it as IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    // Opening the window and moving around in it opened nothing.
    EXPECT_TRUE(opened.Paths().empty());
}

TEST_F(RunHistoryWindowTest, RowsNewestFirstAndTheUnsuccessfulInRed) {
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Four rows, not five, because the torn line is left out.
        ASSERT_EQ(RowCount(hwnd), 4);
        EXPECT_EQ(Column(hwnd, 0), (std::vector<std::string>{"2026-05-02 08:15:00", "2026-05-01 11:30:00",
                                                             "2026-05-01 10:00:00", "2026-05-01 09:00:00"}));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kKindColumn),
                  (std::vector<std::string>{"Update", "Operation", "Operation", "Operation"}));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kSystemColumn),
                  (std::vector<std::string>{"rova-rk701", "kbzt-lx01", "rova-rk701", "kqed-mx01"}));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kOperationColumn),
                  (std::vector<std::string>{"rk7-UPGRADE.bat", "Tieline Display", "Get Version", "Burn Software"}));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kVersionColumn), (std::vector<std::string>{"", "", "", "mxsw4.2.1"}));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kOutcomeColumn),
                  (std::vector<std::string>{"SUCCEEDED", "LEFT RUNNING", "ERROR (3)", "COMPLETED"}));
        // The durations of 3725, 65, 12 and 754 seconds show as hours only when needed, minutes
        // without a leading zero and seconds as two digits.
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kDurationColumn),
                  (std::vector<std::string>{"1:02:05", "1:05", "0:12", "12:34"}));
        // The count label gives the runs shown and the lines that could not be read.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_COUNT), "4 runs; 1 damaged line left out");

        // Row 0 is selected (drawn highlighted); the others in their own colours.
        const COLORREF red = RGB(192, 0, 0);
        // Row 1 (LEFT RUNNING) and row 2 (ERROR) draw red text, and row 3 (COMPLETED) does not.
        // Row 0 is not checked because the selection highlight changes its colours.
        EXPECT_GT(PixelsOfColorInRow(hwnd, 1, red), 0);
        EXPECT_GT(PixelsOfColorInRow(hwnd, 2, red), 0);
        EXPECT_EQ(PixelsOfColorInRow(hwnd, 3, red), 0);
    });
}

TEST_F(RunHistoryWindowTest, FilterShowsTheRunsOfOneSystem) {
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // The filter offers "All", then each system once and in name order, even though rova-rk701
        // has two runs.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_HISTORY_FILTER),
                  (std::vector<std::string>{"All", "kbzt-lx01", "kqed-mx01", "rova-rk701"}));
        EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_HISTORY_FILTER), "All");

        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_HISTORY_FILTER, "rova-rk701"));
        // Polled, because the list changes only after the dialog handles the filter's selection
        // change.
        ASSERT_TRUE(ui::WaitUntil([&] { return RowCount(hwnd) == 2; }));
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kOperationColumn),
                  (std::vector<std::string>{"rk7-UPGRADE.bat", "Get Version"}));
        EXPECT_NE(ui::GetItemText(hwnd, IDC_HISTORY_DETAILS).find("Batch file: rk7-UPGRADE.bat\r\n"),
                  std::string::npos);
        // After the filter changes, the first row is selected and its details are already shown.
        EXPECT_EQ(SelectedRow(hwnd), 0);
        // The total counts every readable run, and the damaged line is still reported while
        // filtered.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_COUNT), "2 of 4 runs; 1 damaged line left out");

        // Enter opens the filtered row's messages, not the unfiltered one's.
        ui::FocusItem(hwnd, IDC_HISTORY_LIST);
        ui::PressKey(List(hwnd), VK_DOWN);
        ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == 1; }));
        ui::PressKey(List(hwnd), VK_RETURN);
        ASSERT_TRUE(opened.WaitForCount(1));
        // Row 1 of the filtered view is Get Version. In the unfiltered list, row 1 is Tieline
        // Display, which has no file. The path therefore proves that the filtered index maps to
        // the right record.
        EXPECT_EQ(opened.Paths().back(), folder + "\\" + kGetVersionMessages);

        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_HISTORY_FILTER, "All"));
        ASSERT_TRUE(ui::WaitUntil([&] { return RowCount(hwnd) == 4; }));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_COUNT), "4 runs; 1 damaged line left out");
    });
}

TEST_F(RunHistoryWindowTest, EnterAndDoubleClickOpenTheRunsKeptMessages) {
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Down to the third run (Get Version), then Enter.
        ui::PressKey(List(hwnd), VK_DOWN);
        ui::PressKey(List(hwnd), VK_DOWN);
        // Two Down presses from row 0 select row 2, the Get Version run, whose file exists.
        ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == 2; }));
        ui::PressKey(List(hwnd), VK_RETURN);
        ASSERT_TRUE(opened.WaitForCount(1));
        EXPECT_EQ(opened.Paths(), std::vector<std::string>{folder + "\\" + kGetVersionMessages});
        EXPECT_TRUE(::IsWindowVisible(hwnd));  // Enter does not close the window

        // A double-click on the fourth run (Burn Software).
        RECT bounds{LVIR_LABEL, 0, 0, 0};
        ::SendMessageW(List(hwnd), LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bounds));
        // Points 5 pixels inside the left edge of row 3's label and halfway down it, so the click
        // lands on that row's text.
        const LPARAM at = MAKELPARAM(bounds.left + 5, (bounds.top + bounds.bottom) / 2);
        ::PostMessageA(List(hwnd), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(List(hwnd), WM_LBUTTONUP, 0, at);
        ::PostMessageA(List(hwnd), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::PostMessageA(List(hwnd), WM_LBUTTONUP, 0, at);
        // The posted down, up, double-click and up messages follow the order in which Windows
        // delivers a real double-click. The second opening comes from the double-click.
        ASSERT_TRUE(opened.WaitForCount(2));
        EXPECT_EQ(opened.Paths().back(), folder + "\\" + kBurnMessages);
    });
}

TEST_F(RunHistoryWindowTest, RunsWithoutMessagesToOpenSaySo) {
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // The newest run (an update) kept no messages.
        ui::PressKey(List(hwnd), VK_RETURN);
        // WaitForMessageBox gives a null hwnd when no message box appears in time.
        ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, "This run kept no messages.");
        // The message boxes carry the program's own caption, not the history window's title.
        EXPECT_EQ(box.caption, "Tarsel Install Utility");
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));

        // The next one's kept file has been deleted.
        ui::PressKey(List(hwnd), VK_DOWN);
        ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == 1; }));
        ui::PressKey(List(hwnd), VK_RETURN);
        box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        // The message joins the folder and the stored name. The file is checked for only when
        // Enter is pressed, because the row still shows.
        EXPECT_EQ(box.text, "The kept messages of this run are no longer there:\n" + folder +
                                "\\20260501-113000-kbzt-lx01-Tieline Display.txt");
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));

        // A viewer that fails is told with its reason.
        opened.failure = "No program is associated with this file";
        ui::PressKey(List(hwnd), VK_DOWN);
        ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == 2; }));
        ui::PressKey(List(hwnd), VK_RETURN);
        box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        // The opener's reason is shown after a blank line, with a period added at its end.
        EXPECT_EQ(box.text, "The kept messages could not be opened:\n" + folder + "\\" + kGetVersionMessages +
                                "\n\nNo program is associated with this file.");
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        // Only the third Enter reached the opener. The first two were stopped before any opening,
        // so one path is recorded.
        EXPECT_EQ(opened.Paths(), std::vector<std::string>{folder + "\\" + kGetVersionMessages});
    });
}

TEST_F(RunHistoryWindowTest, MessagesFilesOutsideTheFolderOrNotTextAreNeverOpened) {
    // Files the names would reach: only the name keeps them from being opened.
    ::CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    // The planted files cover the places that parent references, subfolders, whole paths and other
    // extensions would reach.
    for (const std::string& reached : {program / "x.txt", program / "tool.bat", folder + "\\sub\\x.bat",
                                       folder + "\\sub\\x.txt", folder + "\\x.bat", folder + "\\x.txt.bat"})
        testenv::WriteFile(reached, "@echo off\r\n");
    // These are the two names expected to open. They show that an upper-case extension is accepted
    // and that dots inside a name are not taken as a parent reference.
    testenv::WriteFile(folder + "\\Kept.TXT", "Kept\r\n");
    testenv::WriteFile(folder + "\\Router Save....txt", "Kept\r\n");
    struct Case {
        std::string messagesFile;
        bool opens;
    } cases[] = {
        {"..\\x.txt", false},
        {"..\\..\\x.exe", false},
        {"..", false},
        {program / "tool.bat", false},  // a whole path
        {"C:x.txt", false},             // the current folder of a drive
        {"\\\\server\\share\\x.txt", false},
        {"sub\\x.bat", false},
        {"sub\\x.txt", false},
        {"sub/x.txt", false},
        {"x.bat", false},
        {"x.txt.bat", false},
        {"x.txt:hidden.txt", false},  // a stream of another file
        {"CON.txt", false},           // devices, not files of the folder
        {"nul.TXT", false},
        {"Com1.txt", false},
        {"*.txt", false},
        {"Kept.TXT", true},
        {"Router Save....txt", true},  // dots within a name lead nowhere
    };
    // The number of cases comes from the size of the array, 18 here.
    const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
    std::string text = RunHistoryHeaderLine();
    for (int i = 0; i < count; ++i) {
        // Newest first: the rows in the order of the cases.
        const std::string started = "2026-05-01T10:" + std::to_string(10 + count - i) + ":00+02:00";
        text += Line(started.c_str(), kRunKindOperation, "kqed-mx01", "Get Version", "", kOutcomeCompleted, "", 12,
                     cases[i].messagesFile.c_str());
    }
    // Overwrites the file that SetUp wrote, so only these rows are shown.
    testenv::WriteFile(folder + "\\runs.csv", text);

    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    // The number of openings expected so far. Each case that opens raises it by one before
    // waiting.
    std::size_t opens = 0;
    ui::RunModal(dialog, [&](HWND hwnd) {
        ASSERT_EQ(RowCount(hwnd), count);
        for (int i = 0; i < count; ++i) {
            const Case& c = cases[i];
            // The first case is already selected, and each later case is one Down press further.
            if (i > 0) ui::PressKey(List(hwnd), VK_DOWN);
            ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == i; })) << c.messagesFile;
            // The details give the path of what opens, and of any other name
            // that it is none.
            const std::string kept = c.opens ? folder + "\\" + c.messagesFile
                                             : "none (\"" + c.messagesFile + "\" is not a file of the history folder)";
            EXPECT_NE(ui::GetItemText(hwnd, IDC_HISTORY_DETAILS).find("\r\nKept messages: " + kept + "\r\n"),
                      std::string::npos)
                << c.messagesFile;
            ui::PressKey(List(hwnd), VK_RETURN);
            if (c.opens) {
                // A case that opens shows no message box, so the loop goes on to the next case.
                ASSERT_TRUE(opened.WaitForCount(++opens)) << c.messagesFile;
                continue;
            }
            // As for a run that kept no messages.
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            ASSERT_NE(box.hwnd, nullptr) << c.messagesFile;
            EXPECT_EQ(box.text, "This run kept no messages.") << c.messagesFile;
            EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        }
    });
    // Only the two accepted names reached the opener, in row order, each joined to the folder
    // path.
    EXPECT_EQ(opened.Paths(), (std::vector<std::string>{folder + "\\Kept.TXT", folder + "\\Router Save....txt"}));
}

// Under the list, the selected run's whole story: its kind, what ran where,
// how it ended with the whole detail, its version and kept messages, for
// each kind of run. The text follows the selection and the filter, cannot be
// changed, and is copied whole once Tab has taken the focus to it.
TEST_F(RunHistoryWindowTest, DetailsTellTheSelectedRunsWholeStory) {
    // The detail is long, with commas, so the test can see it whole both in the outcome cell and
    // in the details text.
    const std::string longDetail =
        "FAILED: the router controller does not answer on 10.0.0.12, port 23, after 3 tries of 20 seconds each";
    RunRecord operation;
    operation.started = *ParseIsoTime("2026-05-01T10:00:00+02:00");
    operation.ended = *ParseIsoTime("2026-05-01T10:00:12+02:00");
    operation.seconds = 12;
    operation.computer = "SERVICE-PC";
    operation.user = "engineer";
    operation.kind = kRunKindOperation;
    operation.system = "rova-rk701";
    operation.operation = "Burn Software";
    operation.version = "rk7sw3.2.0";
    operation.program = "C:\\oxa\\rova-rk701\\burn\\software\\rk7sw3.2.0\\burnsw.bat";
    operation.workingDirectory = "C:\\oxa\\rova-rk701\\burn\\software\\rk7sw3.2.0";
    operation.outcome = kOutcomeError;
    operation.detail = longDetail;
    operation.messagesFile = kGetVersionMessages;
    // install starts as a copy of operation, so computer and user carry over. Clearing version and
    // messagesFile makes those lines read "none".
    RunRecord install = operation;
    install.started = *ParseIsoTime("2026-05-01T11:00:00+02:00");
    install.ended = *ParseIsoTime("2026-05-01T11:01:40+02:00");
    install.seconds = 100;
    install.kind = kRunKindInstall;
    install.operation = "OXASETUP-RK7.bat";
    install.version.clear();
    install.program = "\"D:\\install4400\\OXASETUP-RK7.bat\" rova-rk701";
    install.workingDirectory = "D:\\install4400";
    install.outcome = kOutcomeSucceeded;
    install.detail.clear();
    install.messagesFile.clear();
    // update copies install, so it keeps the same directory and empty messages file. Its equal
    // start and end with 0 seconds show as 0:00.
    RunRecord update = install;
    update.started = *ParseIsoTime("2026-05-01T12:00:00+02:00");
    update.ended = update.started;
    update.seconds = 0;
    update.kind = kRunKindUpdate;
    update.operation = "rk7-UPGRADE.bat";
    update.program = "\"D:\\install4400\\rk7-UPGRADE.bat\" rova-rk701";
    update.outcome = kOutcomeFailed;
    update.detail = "exit code 3";
    // package copies install with an empty system, which the details print as "none".
    RunRecord package = install;
    package.started = *ParseIsoTime("2026-05-01T13:00:00+02:00");
    package.ended = package.started;
    package.seconds = 0;
    package.kind = kRunKindPackage;
    package.system.clear();
    package.operation = "install-viewer.bat";
    package.program = "\"D:\\install4400\\viewer\\install-viewer.bat\"";
    package.workingDirectory = "D:\\install4400\\viewer";
    // Written oldest first; the window shows them in reverse, as expected[] lists them.
    testenv::WriteFile(folder + "\\runs.csv", RunHistoryHeaderLine() + RunRecordLine(operation) +
                                                  RunRecordLine(install) + RunRecordLine(update) +
                                                  RunRecordLine(package));

    // Newest first.
    const std::string expected[] = {
        "Kind: Package\r\n"
        "System: none\r\n"
        "Batch file: install-viewer.bat\r\n"
        "Version: none\r\n"
        "Outcome: SUCCEEDED\r\n"
        "Started: 2026-05-01 13:00:00, ended 2026-05-01 13:00:00 (0:00)\r\n"
        "Working directory: D:\\install4400\\viewer\r\n"
        "Command line: \"D:\\install4400\\viewer\\install-viewer.bat\"\r\n"
        "Kept messages: none\r\n"
        "Computer: SERVICE-PC, user engineer\r\n",

        "Kind: Update\r\n"
        "System: rova-rk701\r\n"
        "Batch file: rk7-UPGRADE.bat\r\n"
        "Version: none\r\n"
        "Outcome: FAILED (exit code 3)\r\n"
        "Started: 2026-05-01 12:00:00, ended 2026-05-01 12:00:00 (0:00)\r\n"
        "Working directory: D:\\install4400\r\n"
        "Command line: \"D:\\install4400\\rk7-UPGRADE.bat\" rova-rk701\r\n"
        "Kept messages: none\r\n"
        "Computer: SERVICE-PC, user engineer\r\n",

        "Kind: Install\r\n"
        "System: rova-rk701\r\n"
        "Batch file: OXASETUP-RK7.bat\r\n"
        "Version: none\r\n"
        "Outcome: SUCCEEDED\r\n"
        "Started: 2026-05-01 11:00:00, ended 2026-05-01 11:01:40 (1:40)\r\n"
        "Working directory: D:\\install4400\r\n"
        "Command line: \"D:\\install4400\\OXASETUP-RK7.bat\" rova-rk701\r\n"
        "Kept messages: none\r\n"
        "Computer: SERVICE-PC, user engineer\r\n",

        "Kind: Operation\r\n"
        "System: rova-rk701\r\n"
        "Operation: Burn Software\r\n"
        "Version: rk7sw3.2.0\r\n"
        "Outcome: ERROR (" + longDetail + ")\r\n"
        "Started: 2026-05-01 10:00:00, ended 2026-05-01 10:00:12 (0:12)\r\n"
        "Working directory: C:\\oxa\\rova-rk701\\burn\\software\\rk7sw3.2.0\r\n"
        "Program: C:\\oxa\\rova-rk701\\burn\\software\\rk7sw3.2.0\\burnsw.bat\r\n"
        "Kept messages: " + folder + "\\" + kGetVersionMessages + "\r\n"
        "Computer: SERVICE-PC, user engineer\r\n",
    };

    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        HWND details = ::GetDlgItem(hwnd, IDC_HISTORY_DETAILS);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(Column(hwnd, CRunHistoryTable::kKindColumn),
                  (std::vector<std::string>{"Package", "Update", "Install", "Operation"}));
        // The list keeps the outcome short; the details hold all of it.
        EXPECT_EQ(CellText(hwnd, 3, CRunHistoryTable::kOutcomeColumn), "ERROR (" + longDetail + ")");
        for (int row = 0; row < 4; ++row) {
            // Row 0 is selected when the window opens, so the loop presses Down only from the
            // second row on.
            if (row > 0) ui::PressKey(List(hwnd), VK_DOWN);
            ASSERT_TRUE(ui::WaitUntil([&] { return SelectedRow(hwnd) == row; })) << row;
            // The details box is updated after the selection changes, so its text is polled until
            // it matches.
            EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetText(details) == expected[row]; }))
                << row << ":\n" << ui::GetText(details);
        }

        // Typing changes nothing.
        ui::FocusItem(hwnd, IDC_HISTORY_DETAILS);
        ::SendMessageA(details, WM_CHAR, 'x', 1);
        ::SendMessageA(details, WM_CLEAR, 0, 0);
        // expected[3] is the operation row, still selected at the end of the loop. Neither the
        // typed character nor WM_CLEAR changed it.
        EXPECT_EQ(ui::GetText(details), expected[3]);

        // Tab from the runs selects the whole text, and Ctrl+C (a copy)
        // puts it on the clipboard.
        ui::FocusItem(hwnd, IDC_HISTORY_LIST);
        ::PostMessageA(List(hwnd), WM_KEYDOWN, VK_TAB, 0);
        // Tab is posted to the list as WM_KEYDOWN, and the dialog's keyboard handling moves the
        // focus on to the details box.
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == details; }));
        DWORD start = 0, end = 0;
        ::SendMessageA(details, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // The selection must run from 0 to the text's length. Bytes equal characters here because
        // the expected text is ASCII.
        EXPECT_EQ(end, expected[3].size());
        ::SendMessageA(details, WM_COPY, 0, 0);
        std::string copied;
        // Reads the text as CF_TEXT. If the clipboard cannot be opened, copied stays empty and the
        // comparison below fails.
        if (::OpenClipboard(nullptr)) {
            if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
                copied = static_cast<const char*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        EXPECT_EQ(copied, expected[3]);

        // The filter's first run is shown at once.
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_HISTORY_FILTER, "rova-rk701"));
        // Choosing the filter selects its first row at once: expected[1] is the update, the newest
        // run of that system.
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetText(details) == expected[1]; })) << ui::GetText(details);
    });
}

TEST_F(RunHistoryWindowTest, ARunWithCyrillicTextsIsRecordedAndShownIntact) {
    // "моск-rk701", "Проверка версии", "FAILED: нет ответа", "Прошивка 🔥"
    const std::string system = "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA-rk701";
    const std::string operation = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBA\xD0\xB0 "
                                  "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD0\xB8";
    // The run's detail; the outcome cell and the details join it to ERROR in brackets.
    const std::string detail = "FAILED: \xD0\xBD\xD0\xB5\xD1\x82 \xD0\xBE\xD1\x82\xD0\xB2\xD0\xB5\xD1\x82\xD0\xB0";
    const std::string message = "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0 \xF0\x9F\x94\xA5\r\n";
    // The working directory's name contains the Cyrillic system name, so paths with characters
    // outside ASCII are tested too.
    const std::string workDir = program.path() + "\\" + system + "\\version";
    testenv::MakeDirectories(workDir);
    // The program's messages file in the working directory, which KeepMessages copies into the
    // history folder.
    ASSERT_TRUE(testenv::WriteFile(workDir + "\\oxaconfig_msg.txt", message));

    // Recorded by the writer, after the runs of the file written before
    // files began with a mark.
    RunRecord run;
    run.started = *ParseIsoTime("2026-05-04T10:00:00+02:00");
    run.ended = *ParseIsoTime("2026-05-04T10:01:05+02:00");
    run.computer = "SERVICE-PC";
    run.user = "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD";  // "иван"
    run.kind = kRunKindOperation;
    run.system = system;
    run.operation = operation;
    run.program = workDir + "\\getver.exe";
    run.workingDirectory = workDir;
    run.outcome = kOutcomeError;
    run.detail = detail;
    // The writer uses the same folder and appends to the runs.csv that SetUp wrote, giving five
    // runs.
    CRunHistory writer(folder);
    // KeepMessages returns the name of the kept copy inside the history folder, and an empty name
    // when it fails. That name is what the record stores.
    run.messagesFile = writer.KeepMessages(workDir + "\\oxaconfig_msg.txt", run.started, system, operation, "");
    ASSERT_NE(run.messagesFile, "");
    ASSERT_TRUE(writer.Record(run));

    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Four runs from SetUp plus this one. Its start on 2026-05-04 is the latest, so it is row
        // 0.
        ASSERT_EQ(RowCount(hwnd), 5);
        EXPECT_EQ(CellText(hwnd, 0, CRunHistoryTable::kSystemColumn), system);
        EXPECT_EQ(CellText(hwnd, 0, CRunHistoryTable::kOperationColumn), operation);
        EXPECT_EQ(CellText(hwnd, 0, CRunHistoryTable::kOutcomeColumn), "ERROR (" + detail + ")");
        const std::string details = ui::GetItemText(hwnd, IDC_HISTORY_DETAILS);
        for (const std::string& line : {"System: " + system, "Operation: " + operation,
                                        "Outcome: ERROR (" + detail + ")", "Working directory: " + workDir,
                                        "Program: " + workDir + "\\getver.exe",
                                        "Kept messages: " + folder + "\\" + run.messagesFile,
                                        "Computer: SERVICE-PC, user " + run.user})
            EXPECT_NE(details.find(line + "\r\n"), std::string::npos) << line << "\nin:\n" << details;

        // The filter offers the system by its name and shows its run.
        const std::vector<std::string> systems = ui::ComboItems(hwnd, IDC_HISTORY_FILTER);
        // The Cyrillic system name is offered as a filter item exactly as it was written.
        ASSERT_NE(std::find(systems.begin(), systems.end(), system), systems.end())
            << ::testing::PrintToString(systems);
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_HISTORY_FILTER, system));
        ASSERT_TRUE(ui::WaitUntil([&] { return RowCount(hwnd) == 1; }));
        EXPECT_EQ(CellText(hwnd, 0, CRunHistoryTable::kOperationColumn), operation);

        // Enter opens its kept messages, which read as the program wrote them.
        ui::FocusItem(hwnd, IDC_HISTORY_LIST);
        ui::PressKey(List(hwnd), VK_RETURN);
        ASSERT_TRUE(opened.WaitForCount(1));
        EXPECT_EQ(opened.Paths(), std::vector<std::string>{folder + "\\" + run.messagesFile});
        // The kept copy reads back byte for byte like the message the program wrote.
        EXPECT_EQ(testenv::ReadFile(opened.Paths()[0]), message);
    });

    // A file the writer begins starts with the UTF-8 mark: the window reads
    // its first line as the header, not as a damaged run.
    ASSERT_TRUE(::DeleteFileW(WideFromUtf8(folder + "\\runs.csv").c_str()));
    // Record on a missing runs.csv creates a new file, starting with the UTF-8 mark checked next.
    ASSERT_TRUE(writer.Record(run));
    ASSERT_EQ(testenv::ReadFile(folder + "\\runs.csv").substr(0, 3), "\xEF\xBB\xBF");
    CRunHistoryDlg again(folder, nullptr, opened.Opener());
    ui::RunModal(again, [&](HWND hwnd) {
        ASSERT_EQ(RowCount(hwnd), 1);
        EXPECT_EQ(CellText(hwnd, 0, CRunHistoryTable::kSystemColumn), system);
        // With one run and no damaged line, the label is singular and has no damaged-line part.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_COUNT), "1 run");
    });
    testenv::RemoveTree(program.path() + "\\" + system);
}

TEST_F(RunHistoryWindowTest, OpenFolderOpensTheHistoryFolder) {
    testenv::RemoveTree(folder);  // even before the first run
    CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDC_HISTORY_OPEN_FOLDER);
        ASSERT_TRUE(opened.WaitForCount(1));
        EXPECT_EQ(opened.Paths(), std::vector<std::string>{folder});
        // Open Folder creates the history folder when it is missing before passing its path to the
        // opener.
        EXPECT_TRUE(testenv::DirectoryExists(folder));
    });
}

// A missing folder and an empty runs.csv must both give the same empty window.
TEST_F(RunHistoryWindowTest, MissingOrEmptyFileGivesAnEmptyList) {
    for (const bool empty : {false, true}) {
        testenv::RemoveTree(folder);
        if (empty) {
            ::CreateDirectoryA(folder.c_str(), nullptr);
            testenv::WriteFile(folder + "\\runs.csv", "");
        }
        CRunHistoryDlg dialog(folder, nullptr, opened.Opener());
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(RowCount(hwnd), 0) << empty;
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_HISTORY_FILTER), std::vector<std::string>{"All"}) << empty;
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_COUNT), "No runs have been recorded yet.") << empty;
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_HISTORY_DETAILS), "") << empty;
            ui::PressKey(List(hwnd), VK_RETURN);
            // Enter on an empty list shows no message box. The check after the loop shows it opens
            // nothing either.
            EXPECT_TRUE(ui::NoMessageBoxWithin(500)) << empty;
        });
    }
    EXPECT_TRUE(opened.Paths().empty());
}

TEST(MainWindowSystemMenu, RunHistoryOpensTheHistoryWindow) {
    CInstallUtilityApp app("tarsel-tests-history-app");
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        char item[128] = "";
        // GetMenuStringA returns the length of the item's text, and 0 when the main window's
        // system menu has no IDM_RUN_HISTORY item.
        ASSERT_GT(::GetMenuStringA(::GetSystemMenu(hwnd, FALSE), IDM_RUN_HISTORY, item, sizeof item, MF_BYCOMMAND),
                  0);
        EXPECT_STREQ(item, "Run History...");
        ::PostMessageA(hwnd, WM_SYSCOMMAND, IDM_RUN_HISTORY, 0);
        // Posting the menu command opens the history window modally, so the test finds it by its
        // caption instead of waiting on a call.
        HWND history = ui::WaitForDialog(kCaption);
        ASSERT_NE(history, nullptr);
        // The history window is owned by the main window, and the main window stays disabled until
        // the history window closes.
        EXPECT_EQ(::GetWindow(history, GW_OWNER), hwnd);
        EXPECT_FALSE(::IsWindowEnabled(hwnd));
        EXPECT_TRUE(ui::CloseDialog(history));
        EXPECT_TRUE(ui::WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; }));
    });
}
