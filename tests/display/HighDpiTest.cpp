// The program's own drawing at 150 % (144 DPI): the main window's example
// line, the Utilities window's status field and the help popup are drawn at
// 1.5 times their 96-DPI size, texts that fit at 100 % still fit, and a move
// to a monitor of another DPI (WM_DPICHANGED) rescales them and the history
// window's columns.
//
// Each 96-DPI size is measured on the same window opened DPI-unaware, which
// the system shows at 96 DPI whatever the screen's DPI is.
#include "app/CAboutDlg.h"
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "history/CRunHistoryDlg.h"
#include "history/HistoryFileNames.h"
#include "resources/resource.h"
#include "utilities/CHelpPopup.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/runs/CLaunchRecords.h"
#include "window/Dpi.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT kScreenDpi = 144;
constexpr COLORREF kExampleGreen = RGB(0, 128, 0);

// DPI awareness contexts by their documented values; the function that sets
// one is looked up at run time, as it exists only on Windows 10 1607 and later.
const HANDLE kUnaware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));
const HANDLE kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
using SetThreadDpiAwarenessContextFunction = HANDLE(WINAPI*)(HANDLE);

SetThreadDpiAwarenessContextFunction SetThreadAwareness() {
    return reinterpret_cast<SetThreadDpiAwarenessContextFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
}

// The calling thread's windows are made with this DPI awareness, and its
// coordinates are read in it, while the object lives.
class ThreadDpiAwareness {
public:
    explicit ThreadDpiAwareness(HANDLE context) {
        if (SetThreadDpiAwarenessContextFunction set = SetThreadAwareness()) m_previous = set(context);
    }
    ~ThreadDpiAwareness() {
        if (SetThreadDpiAwarenessContextFunction set = SetThreadAwareness(); set != nullptr && m_previous != nullptr)
            set(m_previous);
    }
    ThreadDpiAwareness(const ThreadDpiAwareness&) = delete;
    ThreadDpiAwareness& operator=(const ThreadDpiAwareness&) = delete;

private:
    HANDLE m_previous = nullptr;
};

// Where the pixels of one colour lie in a window's client area.
struct PaintedBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    int pixels = 0;
    int width() const { return pixels == 0 ? 0 : right - left + 1; }
    int height() const { return pixels == 0 ? 0 : bottom - top + 1; }
};

PaintedBox PaintedPixels(HWND window, COLORREF colour) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    ::Sleep(200);
    RECT client{};
    ::GetClientRect(window, &client);
    PaintedBox box;
    HDC dc = ::GetDC(window);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (::GetPixel(dc, x, y) != colour) continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    ::ReleaseDC(window, dc);
    return box;
}

LOGFONTA FontOf(HWND window) {
    LOGFONTA font{};
    HFONT handle = reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
    if (handle != nullptr) ::GetObjectA(handle, sizeof font, &font);
    return font;
}

// Tells a window that it is now on a monitor of `dpi`, as the system does.
void MoveToMonitorOf(HWND dialog, UINT dpi) {
    RECT suggested{};
    ::GetWindowRect(dialog, &suggested);
    ::SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The text of a control without its mnemonic marks.
std::string ShownText(HWND control) {
    const std::string text = ui::GetText(control);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// Whether each static text, button, check box and group box of a dialog has
// room for its text in its font (with room for the button's frame or the
// check mark), by control identifier (with a count for repeated ones).
std::map<std::string, bool> TextsThatFit(HWND dialog) {
    std::map<std::string, bool> fits;
    const UINT dpi = win::WindowDpi(dialog);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        ::GetClassNameA(child, className, sizeof className);
        const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
        int room = 0;
        if (lstrcmpiA(className, "Button") == 0) {
            const LONG_PTR type = style & BS_TYPEMASK;
            room = (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? win::ScaleToDpi(6, dpi)
                                                                        : win::ScaleToDpi(18, dpi);
        } else if (lstrcmpiA(className, "Static") != 0 || (style & SS_TYPEMASK) == SS_ICON) {
            continue;
        }
        const std::string text = ShownText(child);
        if (text.empty()) continue;
        RECT client{};
        ::GetClientRect(child, &client);
        HDC dc = ::GetDC(child);
        HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, previous);
        ::ReleaseDC(child, dc);
        std::string key = std::to_string(::GetDlgCtrlID(child)) + " " + text;
        fits[key] = extent.cx + room <= client.right;
    }
    return fits;
}

// The texts that fit at 96 DPI and no longer at 144.
std::string NewlyClipped(const std::map<std::string, bool>& at96, const std::map<std::string, bool>& at144) {
    std::string clipped;
    for (const auto& [key, fits] : at96) {
        const auto found = at144.find(key);
        if (fits && (found == at144.end() || !found->second)) clipped += "\n  " + key;
    }
    return clipped;
}

// The application object the program's windows belong to.
CInstallUtilityApp& TestApp() {
    static CInstallUtilityApp app("tarsel-tests-display-app");
    return app;
}

class HighDpiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SetThreadAwareness(), nullptr);
        TestApp().CheckPlatform();
        TestApp().m_strInstallDir.clear();
        // The demo's configuration and systems, for a Utilities window with
        // everything in it.
        const std::string source = testenv::FromBuildPath(TARSEL_SOURCE_DIR);
        ASSERT_TRUE(testenv::CopyFileTo(source + "\\demo\\TarselInstallUtility.ini", configPath));
        testenv::RemoveTree("C:\\oxa");
        std::error_code error;
        std::filesystem::copy(source + "\\demo\\oxa", "C:\\oxa", std::filesystem::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
    }
    void TearDown() override {
        ::SetCurrentDirectoryA(programDir.c_str());
        ::DeleteFileA(configPath.c_str());
        testenv::RemoveTree("C:\\oxa");
    }

    const std::string programDir = testenv::TestProgramDirectory();
    const std::string configPath = programDir + "\\TarselInstallUtility.ini";
};

// The screen of the test's prefix is at 150 %, and the program's windows
// (made per-monitor aware by its manifest) are at that DPI.
TEST_F(HighDpiTest, WindowsOfTheProgramAreAtTheScreensDpi) {
    CInstallUtilityDlg dialog(TestApp());
    ui::RunModal(dialog, [&](HWND hwnd) { EXPECT_EQ(win::WindowDpi(hwnd), kScreenDpi); });
}

struct ExampleLine {
    UINT dpi = 0;
    RECT client{};
    PaintedBox text;
    std::map<std::string, bool> fits;
};

ExampleLine MeasureMainWindow(HANDLE awareness) {
    ExampleLine line;
    ThreadDpiAwareness windowThread(awareness);
    CInstallUtilityDlg dialog(TestApp());
    ui::RunModal(dialog, [&](HWND hwnd) {
        ThreadDpiAwareness driverThread(awareness);
        HWND label = ::GetDlgItem(hwnd, IDC_EXAMPLE_LABEL);
        line.dpi = win::WindowDpi(label);
        ::GetClientRect(label, &line.client);
        line.text = PaintedPixels(label, kExampleGreen);
        line.fits = TextsThatFit(hwnd);
    });
    return line;
}

TEST_F(HighDpiTest, ExampleLineIsDrawnAtOneAndAHalfTimesItsSize) {
    const ExampleLine at96 = MeasureMainWindow(kUnaware);
    const ExampleLine at144 = MeasureMainWindow(kPerMonitorV2);
    ASSERT_EQ(at96.dpi, 96u);
    ASSERT_EQ(at144.dpi, kScreenDpi);
    ASSERT_GT(at96.text.pixels, 50);
    // The height of the text follows the font size exactly; its width only
    // roughly, as glyph widths are rounded to whole pixels at each size.
    EXPECT_NEAR(at144.text.height(), 1.5 * at96.text.height(), 1.5);
    EXPECT_GE(at144.text.width(), 1.4 * at96.text.width());
    EXPECT_LE(at144.text.width(), 1.8 * at96.text.width());
    // One line, wholly inside the label at both sizes.
    EXPECT_LT(at96.text.right, at96.client.right);
    EXPECT_LT(at144.text.right, at144.client.right);
    EXPECT_EQ(NewlyClipped(at96.fits, at144.fits), "");
}

TEST_F(HighDpiTest, AboutBoxTextsStillFit) {
    std::map<std::string, bool> fits[2];
    const HANDLE awareness[2] = {kUnaware, kPerMonitorV2};
    for (int i = 0; i < 2; ++i) {
        ThreadDpiAwareness windowThread(awareness[i]);
        CAboutDlg about;
        ui::RunModal(about, [&](HWND hwnd) {
            ThreadDpiAwareness driverThread(awareness[i]);
            fits[i] = TextsThatFit(hwnd);
        });
    }
    EXPECT_FALSE(fits[0].empty());
    EXPECT_EQ(NewlyClipped(fits[0], fits[1]), "");
}

struct UtilitiesFonts {
    UINT dpi = 0;
    LOGFONTA status{};
    LOGFONTA messages{};
    std::map<std::string, bool> fits;
};

UtilitiesFonts MeasureUtilitiesWindow(HANDLE awareness) {
    UtilitiesFonts fonts;
    ThreadDpiAwareness windowThread(awareness);
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
    CUtilitiesDlg dialog(programs);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ThreadDpiAwareness driverThread(awareness);
        fonts.dpi = win::WindowDpi(hwnd);
        fonts.status = FontOf(::GetDlgItem(hwnd, IDC_STATUS));
        fonts.messages = FontOf(::GetDlgItem(hwnd, IDC_MESSAGES));
        fonts.fits = TextsThatFit(hwnd);
    });
    return fonts;
}

TEST_F(HighDpiTest, StatusDisplayFontsAreOneAndAHalfTimesTheirSize) {
    const UtilitiesFonts at96 = MeasureUtilitiesWindow(kUnaware);
    const UtilitiesFonts at144 = MeasureUtilitiesWindow(kPerMonitorV2);
    ASSERT_EQ(at96.dpi, 96u);
    ASSERT_EQ(at144.dpi, kScreenDpi);
    ASSERT_NE(at96.status.lfHeight, 0);
    EXPECT_NEAR(at144.status.lfHeight, 1.5 * at96.status.lfHeight, 1.0);
    EXPECT_NEAR(at144.messages.lfHeight, 1.5 * at96.messages.lfHeight, 1.0);
    // The status field keeps its bold face at every size.
    EXPECT_EQ(at96.status.lfWeight, FW_BOLD);
    EXPECT_EQ(at144.status.lfWeight, FW_BOLD);
    EXPECT_EQ(NewlyClipped(at96.fits, at144.fits), "");
}

struct PopupSize {
    LONG fontHeight = 0;
    LONG width = 0;
    LONG height = 0;
};

PopupSize ShowHelpPopup(HANDLE awareness) {
    ThreadDpiAwareness thread(awareness);
    PopupSize size;
    HWND owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    CHelpPopup popup;
    if (popup.Show(owner, IDC_GET_SYSTEM_INFO, POINT{500, 200}) && popup.GetPopupWindow() != nullptr) {
        RECT placed{};
        ::GetWindowRect(popup.GetPopupWindow(), &placed);
        size.width = placed.right - placed.left;
        size.height = placed.bottom - placed.top;
        size.fontHeight = FontOf(popup.GetPopupWindow()).lfHeight;
    }
    popup.Close();
    ::DestroyWindow(owner);
    return size;
}

TEST_F(HighDpiTest, HelpPopupIsOneAndAHalfTimesItsSize) {
    const PopupSize at96 = ShowHelpPopup(kUnaware);
    const PopupSize at144 = ShowHelpPopup(kPerMonitorV2);
    ASSERT_NE(at96.fontHeight, 0);
    EXPECT_EQ(at96.fontHeight, -12);  // Arial 9 pt
    EXPECT_EQ(at144.fontHeight, -18);
    // Line heights and glyph widths are rounded to whole pixels at each size.
    EXPECT_NEAR(at144.width, 1.5 * at96.width, 0.08 * at96.width);
    EXPECT_NEAR(at144.height, 1.5 * at96.height, 0.08 * at96.height);
}

// A window that moves to a monitor of 96 DPI draws its own texts at their
// 96-DPI size, and at 1.5 times again when it moves back.
TEST_F(HighDpiTest, MovingToAMonitorOfAnotherDpiRescales) {
    const ExampleLine reference = MeasureMainWindow(kUnaware);
    const UtilitiesFonts referenceFonts = MeasureUtilitiesWindow(kUnaware);

    CInstallUtilityDlg main(TestApp());
    ui::RunModal(main, [&](HWND hwnd) {
        HWND label = ::GetDlgItem(hwnd, IDC_EXAMPLE_LABEL);
        const PaintedBox before = PaintedPixels(label, kExampleGreen);
        MoveToMonitorOf(hwnd, 96);
        const PaintedBox at96 = PaintedPixels(label, kExampleGreen);
        EXPECT_NEAR(at96.height(), reference.text.height(), 1.0);
        EXPECT_NEAR(at96.width(), reference.text.width(), 2.0);
        MoveToMonitorOf(hwnd, kScreenDpi);
        const PaintedBox back = PaintedPixels(label, kExampleGreen);
        EXPECT_EQ(back.height(), before.height());
        EXPECT_EQ(back.width(), before.width());
    });

    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
    CUtilitiesDlg utilities(programs);
    ui::RunModal(utilities, [&](HWND hwnd) {
        HWND status = ::GetDlgItem(hwnd, IDC_STATUS);
        const LOGFONTA before = FontOf(status);
        MoveToMonitorOf(hwnd, 96);
        const LOGFONTA at96 = FontOf(status);
        EXPECT_EQ(at96.lfHeight, referenceFonts.status.lfHeight);
        EXPECT_EQ(at96.lfWeight, FW_BOLD);
        MoveToMonitorOf(hwnd, kScreenDpi);
        const LOGFONTA back = FontOf(status);
        EXPECT_EQ(back.lfHeight, before.lfHeight);
        EXPECT_EQ(back.lfWeight, FW_BOLD);
    });
}

// The widths of the history window's columns, in pixels.
std::vector<int> ColumnWidths(HWND dialog) {
    HWND list = ::GetDlgItem(dialog, IDC_HISTORY_LIST);
    const int count = static_cast<int>(::SendMessageA(ListView_GetHeader(list), HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> widths;
    for (int column = 0; column < count; ++column)
        widths.push_back(static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)));
    return widths;
}

// Whether each width is `scale` times its reference, give or take what the
// rounding of the dialog font's size at each DPI makes of it (5 %).
::testing::AssertionResult ScaledWidths(const std::vector<int>& widths, const std::vector<int>& reference,
                                        double scale) {
    if (widths.size() != reference.size() || widths.empty())
        return ::testing::AssertionFailure() << widths.size() << " columns, " << reference.size() << " expected";
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double expected = scale * reference[i];
        if (widths[i] < 0.95 * expected || widths[i] > 1.05 * expected)
            return ::testing::AssertionFailure() << "column " << i << " is " << widths[i] << " pixels wide, "
                                                 << expected << " expected";
    }
    return ::testing::AssertionSuccess();
}

const char* const kNoHistoryFolder = "C:\\tarsel-tests\\no-history";

// The history window's columns are as wide at 144 DPI as its texts, 1.5 times
// their 96-DPI width; moved to a monitor of 96 DPI, they get their 96-DPI
// width, and moved back their first.
TEST_F(HighDpiTest, HistoryColumnsFollowTheMonitorsDpi) {
    std::vector<int> at96;
    {
        ThreadDpiAwareness windowThread(kUnaware);
        CRunHistoryDlg history(kNoHistoryFolder);
        ui::RunModal(history, [&](HWND hwnd) {
            ThreadDpiAwareness driverThread(kUnaware);
            ASSERT_EQ(win::WindowDpi(hwnd), 96u);
            at96 = ColumnWidths(hwnd);
        });
    }
    ASSERT_FALSE(at96.empty());

    CRunHistoryDlg history(kNoHistoryFolder);
    ui::RunModal(history, [&](HWND hwnd) {
        const std::vector<int> before = ColumnWidths(hwnd);
        EXPECT_TRUE(ScaledWidths(before, at96, 1.5));
        MoveToMonitorOf(hwnd, 96);
        EXPECT_TRUE(ScaledWidths(ColumnWidths(hwnd), at96, 1.0));
        MoveToMonitorOf(hwnd, kScreenDpi);
        EXPECT_EQ(ColumnWidths(hwnd), before);
    });
}

}  // namespace
