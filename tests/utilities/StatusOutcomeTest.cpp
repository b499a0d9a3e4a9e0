// How a run's end looks in the status field of the real Utilities window: a
// completed run in green, an error in red with the result's value in
// brackets, shortened to the field's width in its own font, the whole text in
// the field's tooltip and the whole value in the run history.
#include "OperationRunFixture.h"

#include "history/CRunHistory.h"
#include "history/RunHistoryReader.h"

namespace {

using namespace operation_runs;

constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
const std::string kErrorHead = "OPERATION ERROR ( ";
const std::string kErrorTail = " )";
const std::string kEllipsis = "...";

// Width of `text` in the field's font, and the width the field lays its
// text out in.
int TextWidth(HWND field, const std::string& text)
{
    HDC dc = ::GetDC(field);
    const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(field, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(field, dc);
    return extent.cx;
}

int LayoutWidth(HWND field)
{
    RECT rect{};
    ::SendMessageA(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect.right - rect.left;
}

// Checks that the field shows the error text of `value`: whole when it fits,
// otherwise the longest start of the value that fits with an ellipsis.
::testing::AssertionResult ShowsErrorFitted(HWND field, const std::string& value)
{
    const std::string shown = ui::GetText(field);
    const int room = LayoutWidth(field);
    const std::string whole = kErrorHead + value + kErrorTail;
    if (room <= 0) return ::testing::AssertionFailure() << "the field has no room";
    if (TextWidth(field, shown) > room)
        return ::testing::AssertionFailure() << "\"" << shown << "\" is wider than the field (" << room << ")";
    if (TextWidth(field, whole) <= room) {
        if (shown == whole) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << shown << "\" shown where the whole text fits";
    }
    const std::string endMark = kEllipsis + kErrorTail;
    if (shown.rfind(kErrorHead, 0) != 0 || shown.size() < kErrorHead.size() + endMark.size() ||
        shown.compare(shown.size() - endMark.size(), endMark.size(), endMark) != 0)
        return ::testing::AssertionFailure() << "\"" << shown << "\" is not the shortened error text";
    const std::string start = shown.substr(kErrorHead.size(), shown.size() - kErrorHead.size() - endMark.size());
    if (value.compare(0, start.size(), start) != 0)
        return ::testing::AssertionFailure() << "\"" << start << "\" is not the start of the value";
    // One character more would not have fitted.
    const std::string longer = kErrorHead + value.substr(0, start.size() + 1) + endMark;
    if (TextWidth(field, longer) <= room)
        return ::testing::AssertionFailure() << "\"" << shown << "\" is shorter than the field needs";
    return ::testing::AssertionSuccess();
}

// The text of the tooltip of the dialog's status field, or "(no tooltip)".
std::string StatusTip(HWND dialog)
{
    return ui::ToolTipText(::GetDlgItem(dialog, IDC_STATUS)).value_or("(no tooltip)");
}

// Pixels of exactly `color` in the field as it is drawn on the screen.
int CountPixels(HWND field, COLORREF color)
{
    ::RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ::Sleep(200);
    RECT client{};
    ::GetClientRect(field, &client);
    HDC dc = ::GetDC(field);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) count += ::GetPixel(dc, x, y) == color;
    ::ReleaseDC(field, dc);
    return count;
}

class StatusOutcomeTest : public OperationRunTest {
protected:
    void SetUp() override
    {
        OperationRunTest::SetUp();
        testenv::RemoveTree(history.Folder());
    }
    void TearDown() override
    {
        OperationRunTest::TearDown();
        testenv::RemoveTree(history.Folder());
    }
    std::vector<RunRecord> Runs() const { return ReadRunHistory(testenv::ReadFile(history.FilePath())); }

    CRunHistory history{HistoryFolderOf(testenv::TestProgramDirectory())};
};

// A value as long as the result line holds (255 characters with "Result: ").
std::string LongValue()
{
    std::string value = "FAILED: the router controller does not answer on port";
    for (int port = 1; value.size() < 240; ++port) value += " " + std::to_string(port);
    return value.substr(0, value.find_last_not_of(' ', 239) + 1);
}

TEST_F(StatusOutcomeTest, EachOutcomeInItsColourWithItsValueFittedAndWholeInTheTipAndTheHistory)
{
    struct Case {
        std::string value;
        bool completed;
    } cases[] = {
        {"Success", true},
        {"FAILED: the router controller does not answer", false},
        {"42", false},
        {LongValue(), false},
    };
    TestUtilitiesDlg dialog(programs, &history);
    ui::RunModal(dialog, [&](HWND hwnd) {
        HWND field = ::GetDlgItem(hwnd, IDC_STATUS);
        SelectSystem(hwnd);
        ChooseOperation(hwnd, IDC_GET_VERSION);
        size_t runs = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value);
            WriteScript(kVersionDir + "\\getver.exe", "record\nwait go\nresult " + c.value + "\n");
            ::DeleteFileA((kVersionDir + "\\fake_operation_record.txt").c_str());
            ::DeleteFileA((kVersionDir + "\\go").c_str());
            Execute(hwnd);
            ASSERT_TRUE(WaitForRecord(kVersionDir));
            // In progress: the tip follows the field's text.
            ASSERT_TRUE(StatusBecomes(hwnd, kInProgress));
            EXPECT_EQ(StatusTip(hwnd), kInProgress);
            Cue(kVersionDir, "go");
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::GetText(field) != kInProgress; }));
            ASSERT_TRUE(ui::WaitUntil([&] { return Runs().size() == runs + 1; }));
            ++runs;

            const std::string whole = c.completed ? "OPERATION COMPLETED" : kErrorHead + c.value + kErrorTail;
            if (c.completed)
                EXPECT_EQ(ui::GetText(field), whole);
            else
                EXPECT_TRUE(ShowsErrorFitted(field, c.value));
            EXPECT_EQ(StatusTip(hwnd), whole);

            // Steady in its colour, as the window answers and on the screen.
            const COLORREF colour = c.completed ? kGreen : kRed;
            const COLORREF other = c.completed ? kRed : kGreen;
            ::Sleep(1200);
            EXPECT_EQ(StatusTextColor(hwnd), colour);
            EXPECT_GT(CountPixels(field, colour), 30);
            EXPECT_EQ(CountPixels(field, other), 0);

            const RunRecord last = Runs().back();
            EXPECT_EQ(last.outcome, c.completed ? "COMPLETED" : "ERROR");
            EXPECT_EQ(last.detail, c.completed ? "" : c.value);
        }

        // The long value never fits: it is fitted again whenever the field's
        // font changes, here with the monitor's DPI.
        EXPECT_NE(ui::GetText(field).find(kEllipsis), std::string::npos) << ui::GetText(field);
        for (UINT dpi : {144u, 96u}) {
            RECT suggested{};
            ::GetWindowRect(hwnd, &suggested);
            ::SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            EXPECT_TRUE(ShowsErrorFitted(field, LongValue())) << dpi;
            EXPECT_EQ(StatusTip(hwnd), kErrorHead + LongValue() + kErrorTail) << dpi;
        }
    });
}

}  // namespace
